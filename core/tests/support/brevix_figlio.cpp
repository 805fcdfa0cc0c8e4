// A child program for the tests of external programs.
//   brevix_figlio esci N                ends with exit code N
//   brevix_figlio argomenti FILE ...    writes the following arguments to FILE, each ended by NUL
//   brevix_figlio attendi FILE [FATTO]  runs until FILE exists (at most 60 s), then creates FATTO
//   brevix_figlio lascia FILE FATTO     starts "attendi FILE FATTO" as the program does, stops
//                                       waiting after half a second and ends, leaving it running
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/modSistema.h"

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
        if (argc >= 4)
            std::ofstream(argv[3]).put('1');
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "lascia") == 0) {
        QCoreApplication app(argc, argv);
        const QStringList a = app.arguments();
        const int esito = modSistema::EseguiComandoAttesa(QCoreApplication::applicationFilePath(),
                                                          {QStringLiteral("attendi"), a.at(2), a.at(3)}, 500);
        return esito == modSistema::TempoScaduto ? 0 : 1;
    }
    return 99;
}
