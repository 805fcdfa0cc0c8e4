#pragma once
// One accounting year (kind "C", table EserciziContabili) or VAT year (kind "I", EserciziIVA)
// as a typed record: its code and dates. The code and dates are kept as typed (or as shown for
// a stored row), because the checks tell which of them is missing or cannot be read. A year
// never overlaps another of its kind: checked before the write and again inside it.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "core/CampiRecord.h"
#include "core/Record.h"

class Contesto;

struct EsercizioFiscale {
    struct Chiave {
        QString tipo;
        qint32 anno = 0;
    };
    struct Scritto {
        Chiave chiave;
        QVariantList letti;
        QString rifiuto;  // another user stored an overlapping year meanwhile: nothing kept
    };

    QString tipo = QStringLiteral("C");
    QString Anno;     // digits
    QString DataIni;  // as typed: "1/1/06", "31122006", "01/01/2006"
    QString DataFin;

    static std::optional<EsercizioFiscale> Leggi(Contesto& c, const Chiave& chiave);
    bool Aggiunta() const { return m_letti.isEmpty(); }
    // The year as stored (0 for a new one) and its dates.
    qint32 AnnoLetto() const;
    QDate DataIniLetta() const;
    QDate DataFinLetta() const;
    // "Codice mancante", the two dates missing or wrong, then the dates against each other and
    // against the other years; another year with the code.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // A changed code that VAT uses refer to raises db::ErrRiferimento. An accounting year whose
    // new dates would leave out a registration or journal article its stored dates held gives
    // the unit up with that refusal (TestoDataLasciataFuori).
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    // A year that other rows use raises db::ErrRiferimento, an accounting year whose dates hold
    // a registration or a journal article too.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave);

    static QString TestoCodiceDoppio();
    static QString TestoCodiceInUso();
    // The refusal of new dates that leave out the first of an accounting year's registrations
    // (or journal articles, by their date or their competence date) outside them.
    enum class Fuori { Registrazione, Articolo, Competenza };
    static QString TestoDataLasciataFuori(Fuori cosa, const QDate& data);

    // Whether a recorded accounting year holds the date, read in the caller's unit: a
    // registration checked against the selected year is written only while a year still holds
    // its date, whatever another user deleted or narrowed since the checks.
    static bool DataInEsercizioRegistrato(modErroriCondivisione::Scrittura& s, const QDate& data);
    // The refusal of a date no recorded accounting year holds any more: a registration's date,
    // an article's competence date, a payment's or collection's date or competence date.
    enum class DataDi { Registrazione, Competenza, Pagamento, CompetenzaPagamento };
    static QString TestoDataSenzaEsercizio(const QDate& data, DataDi quale = DataDi::Registrazione);

    // The same columns in both tables: the kind names the table.
    static const campi::Tabella<EsercizioFiscale>& Campi();

private:
    QVariantList m_letti;
};
static_assert(RecordTipizzato<EsercizioFiscale>);
