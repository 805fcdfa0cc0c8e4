#pragma once
// The seven kinds of commercial document with their tables and counter code.

#include <QString>

namespace documenti {

enum class TipoDocumento { Preventivo, DocGenerico, OrdineCliente, OrdineFornitore, Ddt, Fattura, FatturaAcc };

struct DatiTipoDocumento {
    TipoDocumento tipo;
    const char* codice;   // two letters, also the counter code in ProgrDocumenti
    const char* testata;  // header table
    const char* righe;    // rows table
};

inline constexpr DatiTipoDocumento TipiDocumento[] = {
    {TipoDocumento::Preventivo, "P_", "TestataPreventivi", "RighePreventivi"},
    {TipoDocumento::DocGenerico, "D1", "TestataDocGen1", "RigheDocGen1"},
    {TipoDocumento::OrdineCliente, "OC", "TestataOrdCli", "RigheOrdCli"},
    {TipoDocumento::OrdineFornitore, "OF", "TestataOrdForn", "RigheOrdForn"},
    {TipoDocumento::Ddt, "B_", "TestataBolle", "RigheBolle"},
    {TipoDocumento::Fattura, "F_", "TestataFatture", "RigheFatture"},
    {TipoDocumento::FatturaAcc, "FA", "TestataFattAcc", "RigheFattAcc"},
};

inline const DatiTipoDocumento& Dati(TipoDocumento t) { return TipiDocumento[static_cast<int>(t)]; }
inline QString Codice(TipoDocumento t) { return QString::fromLatin1(Dati(t).codice); }
inline QString TabellaTestata(TipoDocumento t) { return QString::fromLatin1(Dati(t).testata); }
inline QString TabellaRighe(TipoDocumento t) { return QString::fromLatin1(Dati(t).righe); }

// The kind of a two-letter code; nothing for any other text.
inline const DatiTipoDocumento* TipoDaCodice(const QString& codice)
{
    for (const DatiTipoDocumento& d : TipiDocumento)
        if (codice == QLatin1String(d.codice))
            return &d;
    return nullptr;
}

// The kind whose rows table this is (names compared ignoring case); nothing for any other.
inline const DatiTipoDocumento* TipoDaTabellaRighe(const QString& tabella)
{
    for (const DatiTipoDocumento& d : TipiDocumento)
        if (tabella.compare(QLatin1String(d.righe), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

}  // namespace documenti
