/*
 * Decides how many decimals prices and quantities have, and applies that to display masks, key
 * filters and the VAT-inclusive price. ImpostaFormatiImporti derives the masks from the options,
 * and the key filters and DecimaliPrezzi read what it stored, so it must run first and again
 * whenever those options change.
 */
#include "core/modImporti.h"

#include "core/Contesto.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"

namespace modImporti {

namespace {

bool Lire(const QString& moneta) { return moneta == QLatin1String("L"); }

// With the decimals option off, lire have none but other currencies still have 2. With it on, lire
// have 2 and the others the configured number.
int DecimaliPrezziMoneta(Contesto& c, const QString& moneta)
{
    if (Lire(moneta))
        return c.Opzioni.CostiConDecimali ? 2 : 0;
    return c.Opzioni.CostiConDecimali ? c.Decimali.Costi : 2;
}

}  // namespace

void ImpostaFormatiImporti(Contesto& c)
{
    DecimaliProgramma& d = c.Decimali;
    d.Costi = c.Opzioni.NumeroDecimaliCostiUnitari;
    // The mask length depends on the decimals: 2 give "#,###,##0.00", 12 characters. With 0 the
    // point remains and the length is 10.
    d.FormatoCosti = QStringLiteral("#,###,##0.") + QString(d.Costi, QLatin1Char('0'));
    d.LunghezzaFormatoCosti = int(d.FormatoCosti.size());
    d.Quantita = c.Opzioni.NumeroDecimaliQuantita;
    d.FormatoQuantita = QStringLiteral("####0.") + QString(d.Quantita, QLatin1Char('0'));
    d.LunghezzaFormatoQuantita = int(d.FormatoQuantita.size());
}

QString DecimaliPrezzi(Contesto& c) { return QString::number(DecimaliPrezziMoneta(c, c.Opzioni.MonetaDefault)); }

QString FormattaImportoNoZero(const Importo& importo, const QString& moneta)
{
    return importo.Zero() ? QString() : modTesto::FormattaImporto(importo, moneta);
}

QString FormattaPrezzoNoZero(Contesto& c, double prezzo, const QString& moneta)
{
    return prezzo == 0 ? QString() : modTesto::FormattaPrezzo(c, prezzo, moneta);
}

char16_t PrezzoKeyPress(Contesto& c, char16_t tasto, modTastiera::StatoCasella& casella, const QString& moneta)
{
    const bool decimali = c.Opzioni.CostiConDecimali;
    const DecimaliProgramma& d = c.Decimali;
    if (!Lire(moneta)) {
        // A mask without decimals is not used: digits only.
        if (decimali && d.Costi == 0)
            return modTastiera::SoloCifre(tasto);
        if (decimali)
            return modTastiera::NDecKeyPress(tasto, casella, d.LunghezzaFormatoCosti, d.Costi);
        return modTastiera::NDecKeyPress(tasto, casella, 15, 2);
    }
    if (decimali)
        return modTastiera::NDecKeyPress(tasto, casella, 15, 2);
    return modTastiera::SoloCifre(tasto);
}

char16_t PrezzoNegKeyPress(Contesto& c, char16_t tasto, modTastiera::StatoCasella& casella, const QString& moneta)
{
    // A minus passes only with the selection starting at the beginning and no minus in the box
    // yet; otherwise the key becomes 0.
    if (tasto == u'-')
        return (casella.inizioSelezione == 0 && !casella.testo.contains(u'-')) ? tasto : 0;
    return PrezzoKeyPress(c, tasto, casella, moneta);
}

char16_t QuantitaKeyPress(Contesto& c, char16_t tasto, modTastiera::StatoCasella& casella)
{
    const DecimaliProgramma& d = c.Decimali;
    if (c.Opzioni.QuantitaConDecimali && d.Quantita > 0)
        return modTastiera::NDecKeyPress(tasto, casella, d.LunghezzaFormatoQuantita, d.Quantita);
    return modTastiera::SoloCifre(tasto);
}

std::function<char16_t(char16_t, modTastiera::StatoCasella&)> FiltroPrezzo(Contesto& c, const QString& moneta)
{
    // The context is held by reference and must outlive the filter, which thus follows later
    // option changes. The currency is copied and stays fixed.
    return [&c, moneta](char16_t tasto, modTastiera::StatoCasella& casella) { return PrezzoKeyPress(c, tasto, casella, moneta); };
}

std::function<char16_t(char16_t, modTastiera::StatoCasella&)> FiltroQuantita(Contesto& c)
{
    return [&c](char16_t tasto, modTastiera::StatoCasella& casella) { return QuantitaKeyPress(c, tasto, casella); };
}

double PrezzoIvato(Contesto& c, double prezzo, const QString& codiceIva)
{
    // The rate is a percentage: 10.55 at 22 gives 12.871, which becomes 12.87 with two decimals.
    // The default currency decides the decimals.
    const double ivato = prezzo * (1 + modLetture::AliquotaIva(c.Db(), codiceIva) / 100);
    // Rounded as the price mask shows it, and read back.
    return modTesto::ValoreDouble(modTesto::FormattaDouble(ivato, DecimaliPrezziMoneta(c, c.Opzioni.MonetaDefault)));
}

}  // namespace modImporti
