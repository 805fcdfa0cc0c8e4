/*
 * Builds the application object, then returns what Avvio::Esegui gives.
 */
#include "core/ui/Applicazione.h"
#include "core/ui/Avvio.h"

int main(int argc, char** argv)
{
    Applicazione app(argc, argv);
    return Avvio::Esegui(app);
}
