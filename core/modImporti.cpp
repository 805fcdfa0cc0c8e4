#include "core/modImporti.h"

#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"

namespace modImporti {

namespace {

bool Lire(const QString& moneta) { return moneta == QLatin1String("L"); }

int DecimaliPrezziMoneta(const QString& moneta)
{
    if (Lire(moneta))
        return OpzioniProgramma.CostiConDecimali ? 2 : 0;
    return OpzioniProgramma.CostiConDecimali ? DecimaliCosti : 2;
}

}  // namespace

void ImpostaFormatiImporti()
{
    DecimaliCosti = OpzioniProgramma.NumeroDecimaliCostiUnitari;
    FormatoCosti = QStringLiteral("#,###,##0.") + QString(DecimaliCosti, QLatin1Char('0'));
    LunghezzaFormatoCosti = int(FormatoCosti.size());
    DecimaliQuantita = OpzioniProgramma.NumeroDecimaliQuantita;
    FormatoQuantita = QStringLiteral("####0.") + QString(DecimaliQuantita, QLatin1Char('0'));
    LunghezzaFormatoQuantita = int(FormatoQuantita.size());
}

QString DecimaliPrezzi() { return QString::number(DecimaliPrezziMoneta(OpzioniProgramma.MonetaDefault)); }

QString FormattaImportoNoZero(const Importo& importo, const QString& moneta)
{
    return importo.Zero() ? QString() : modTesto::FormattaImporto(importo, moneta);
}

QString FormattaPrezzoNoZero(double prezzo, const QString& moneta)
{
    return prezzo == 0 ? QString() : modTesto::FormattaPrezzo(prezzo, moneta);
}

char16_t PrezzoKeyPress(char16_t tasto, modTastiera::StatoCasella& casella, const QString& moneta)
{
    const bool decimali = OpzioniProgramma.CostiConDecimali;
    if (!Lire(moneta)) {
        // A mask without decimals is not used: digits only.
        if (decimali && DecimaliCosti == 0)
            return modTastiera::SoloCifre(tasto);
        if (decimali)
            return modTastiera::NDecKeyPress(tasto, casella, LunghezzaFormatoCosti, DecimaliCosti);
        return modTastiera::NDecKeyPress(tasto, casella, 15, 2);
    }
    if (decimali)
        return modTastiera::NDecKeyPress(tasto, casella, 15, 2);
    return modTastiera::SoloCifre(tasto);
}

char16_t PrezzoNegKeyPress(char16_t tasto, modTastiera::StatoCasella& casella, const QString& moneta)
{
    if (tasto == u'-')
        return (casella.inizioSelezione == 0 && !casella.testo.contains(u'-')) ? tasto : 0;
    return PrezzoKeyPress(tasto, casella, moneta);
}

char16_t QuantitaKeyPress(char16_t tasto, modTastiera::StatoCasella& casella)
{
    if (OpzioniProgramma.QuantitaConDecimali && DecimaliQuantita > 0)
        return modTastiera::NDecKeyPress(tasto, casella, LunghezzaFormatoQuantita, DecimaliQuantita);
    return modTastiera::SoloCifre(tasto);
}

double PrezzoIvato(double prezzo, const QString& codiceIva)
{
    const double ivato = prezzo * (1 + modLetture::AliquotaIva(codiceIva) / 100);
    // Rounded as the price mask shows it, and read back.
    return modTesto::ValoreDouble(modTesto::FormattaDouble(ivato, DecimaliPrezziMoneta(OpzioniProgramma.MonetaDefault)));
}

}  // namespace modImporti
