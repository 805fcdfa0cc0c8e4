/*
 * Turns document numbers into shown text and file names, looks up a carrier by description and
 * keeps one set of texts that two callers can hand over through shared memory.
 */
#include "core/modNumeriDocumento.h"

#include "core/Contesto.h"
#include "core/modFileIni.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace modNumeriDocumento {

namespace {

// One slot for the whole process: each save overwrites the one before, and a restore before the
// first save gives empty texts.
ValoriCondivisi ValoriSalvati;

// A substituted part stays within the file's own name.
QString SoloNomeFile(QString parte)
{
    // The separators go first: "../x" becomes "..-x" and then "_-x".
    parte.replace(QLatin1Char('/'), QLatin1Char('-'));
    parte.replace(QLatin1Char('\\'), QLatin1Char('-'));
    while (parte.contains(QLatin1String("..")))
        parte.replace(QLatin1String(".."), QLatin1String("_"));
    return parte;
}

}  // namespace

bool NumeroConAnno(Contesto& c, qint32, const QString&, int anno)
{
    return anno >= 2013 && c.NumeroFatturaUnivoco;
}

QString FormattaNumeroDocumento(Contesto& c, qint32 numero, const QString& lettera, int anno, int larghezza)
{
    QString testo;
    if (larghezza == 0)
        testo = modTesto::NumeroInColonna(numero, 10).trimmed();
    else
        testo = modTesto::NumeroInColonna(numero, larghezza);
    // The year comes on top of the width: number 12 of 2013 in width 6 takes 6 + 5 characters, and
    // with width 0 it is "12/2013".
    if (NumeroConAnno(c, numero, lettera, anno))
        testo += QLatin1Char('/') + QString::number(anno);
    return testo;
}

QString ComponiNomeFile(const QString& modello, qint32 numero, const QString& data, const QString& lettera)
{
    const QString numeroLettera = SoloNomeFile(QString::number(numero) + lettera);
    const QString dataSicura = SoloNomeFile(data);
    QString nome;
    // One pass over the template, so a "$" or "%" inside the inserted letter or date is not
    // expanded again.
    for (const QChar ch : modello) {
        if (ch == QLatin1Char('$'))
            nome += numeroLettera;
        else if (ch == QLatin1Char('%'))
            nome += dataSicura;
        else
            nome += ch;
    }
    return nome;
}

bool VerificaModelloNomeFile(const QString& modello)
{
    if (modTesto::StringaVuota(modello))
        return false;
    // Without a "$" the "%" signs are not counted: "a%%" passes, "$%%" does not.
    const auto dollari = modello.count(QLatin1Char('$'));
    if (dollari == 0)
        return true;
    if (dollari >= 2)
        return false;
    return modello.count(QLatin1Char('%')) < 2;
}

std::optional<qint32> IdVettoreDaDescrizione(db::Connessione& c, std::optional<qint32> idVettore, const QString& descrizione)
{
    if (idVettore)
        return idVettore;
    if (modTesto::StringaVuota(descrizione))
        return std::nullopt;
    // The order by idRecord makes the choice among equal descriptions stable: the lowest id wins.
    const QVariant id = c.Valore(
        QStringLiteral("SELECT idRecord FROM TabellaVettori WHERE Descrizione = ? COLLATE NOCASE ORDER BY idRecord LIMIT 1"), {descrizione});
    if (id.isNull() || !id.isValid())
        return std::nullopt;
    return qint32(id.toInt());
}

void SalvaRipristinaValori(ValoriCondivisi& valori, bool ripristina)
{
    if (ripristina)
        valori = ValoriSalvati;
    else
        ValoriSalvati = valori;
}

}  // namespace modNumeriDocumento
