// A child program for the tests of external programs.
//   brevix_figlio esci N              ends with exit code N
//   brevix_figlio argomenti FILE ...  writes the following arguments to FILE, each ended by NUL
//   brevix_figlio attendi FILE        runs until FILE exists (at most 60 s)
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "esci") == 0)
        return std::atoi(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "argomenti") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        for (int i = 3; i < argc; ++i)
            out << argv[i] << '\0';
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "attendi") == 0) {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(argv[2]) && std::chrono::steady_clock::now() < fine)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 0;
    }
    return 99;
}
