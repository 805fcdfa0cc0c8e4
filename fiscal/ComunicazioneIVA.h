#pragma once
// The yearly communication of VAT operations: the declarant data kept in the firm's row, the
// rules that choose the registrations and sum them by party, the two listings and the file of
// fixed-length records for the tax agency. Registrations stream from the database in one read,
// grouped by party or taken in date order, never one query per party.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "core/CampiRecord.h"
#include "core/Record.h"
#include "platform/Importo.h"

class Contesto;
namespace modStampa { class FileStampa; }

namespace comunicazioneiva {

// The only year this version can communicate.
constexpr int AnnoGestito = 2012;
constexpr int LunghezzaRecord = 1898;

enum class Forma { Analitica, Aggregata };

// The declarant: the firm's VAT number and the declarant columns of its one row. Dates are kept
// as typed, since the checks tell a blank one from one that cannot be read; a date that cannot
// be read is stored as Null.
struct Dichiarante {
    QString PartitaIVA;
    QString ECF_CodiceFiscale;
    bool ECF_PersonaFisica = false;
    bool Maschio = false;  // "M"; anything else is written back as "F"
    QString ECF_Cognome;
    QString ECF_Nome;
    QString ECF_DataNascita;
    QString ECF_ComuneNascita;
    QString ECF_ProvNascita;
    QString ECF_Denominazione;
    QString ECF_ComuneSedeLegale;
    QString ECF_ProvSedeLegale;
    QString ECF_CodFiscIntermediario;
    QString ECF_NCAFIntermediario;
    QString ECF_ImpegnoATrasmettere;  // "1" by the taxpayer, "2" by the sender, "" neither
    QString ECF_DataImpegno;
    QString ECF_CodiceAttivita;
    QString ECF_Telefono;
    QString ECF_Fax;
    QString ECF_EMail;
    QString ECF_Forma = QStringLiteral("AG");  // "AN" or "AG"

    // Not a column: the year whose registrations the check of the parties reads.
    int Anno = AnnoGestito;

    struct Chiave {};  // the table has one row
    struct Scritto {
        Chiave chiave;
        QVariantList letti;
    };

    static std::optional<Dichiarante> Leggi(Contesto& c, const Chiave& chiave = {});
    bool Aggiunta() const { return m_id.isNull(); }
    // The checks that allow the file to be written, in order, stopping at the first refusal;
    // then the parties that lack their identifiers. Fields are the column names.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // The declarant columns only, while the row is as read (else 3197).
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);

    static const campi::Tabella<Dichiarante>& Campi();

    // The two dates as read: null when blank or not a date of 1900 to 2100.
    QDate DataNascita() const;
    QDate DataImpegno() const;
    Forma FormaScelta() const { return ECF_Forma == QLatin1String("AN") ? Forma::Analitica : Forma::Aggregata; }

private:
    QVariant m_id;
    QVariantList m_letti;
};
static_assert(RecordTipizzato<Dichiarante>);

// The rows written by kind in one file, and its C and D records.
struct Contatori {
    qint32 FA = 0;
    qint32 FE = 0;
    qint32 FERiepilogo = 0;
    qint32 FR = 0;
    qint32 FRRiepilogo = 0;
    qint32 NE = 0;
    qint32 NR = 0;
    qint32 C = 0;
    qint32 D = 0;
};

// What one run gives back to the window.
struct Esito {
    // The usual names of the parties left out on request, once for each time a pass met them.
    QStringList esclusi;
    // Data the communication cannot express: the text shown after "Errore interno: ".
    std::optional<QString> erroreInterno;
    // The file could not be written (its earlier content is untouched).
    bool erroreScrittura = false;
    Contatori contatori;
};

// The notice of the excluded parties; empty when there is none.
QString AvvisoEsclusi(const QStringList& esclusi);

// The parties of the communicated registrations that lack what identifies them: clients with
// neither VAT number nor tax code, suppliers without VAT number; a name for each registration.
struct PartiteIvaMancanti {
    QStringList clienti;
    QStringList fornitori;
    QStringList esclusi;
    std::optional<QString> erroreInterno;
    // The refusals to show, clients first.
    QStringList Messaggi() const;
};
PartiteIvaMancanti ControllaPartiteIvaMancanti(Contesto& c, int anno);

// ---- listings ----

struct OpzioniElenco {
    int anno = AnnoGestito;
    Forma forma = Forma::Aggregata;
    QString partitaIvaDitta;  // the firm's own VAT number as typed
};

// The six heading lines; for the printer the title carries the page-number slot.
QStringList Intestazione(const OpzioniElenco& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);
// The body of the listing. A run stopped by the data leaves the file to be discarded.
Esito ScriviElenco(Contesto& c, modStampa::FileStampa& file, const OpzioniElenco& o);

// ---- the file ----

struct OpzioniFile {
    int anno = AnnoGestito;
    QString codiceFiscaleProduttore;
    // Called after each record is written into the file, with its type; false makes that
    // write fail (a full disk, for the tests).
    std::function<bool(char tipo)> dopoRecord;
};

// The refusal that stops "Formato elettronico" before the file is chosen: no code page, or no
// valid producer's code.
std::optional<QString> ControllaPrerequisiti(const QString& codiceFiscaleProduttore);
// The proposed file name: the letters and digits of the tax code, then "_NSP00.nsp".
QString NomeFileProposto(const QString& codiceFiscale);

// Writes the communication at `percorso`, replacing what is there only once the whole file
// has been written and checked; on any stop the earlier file stays as it was.
Esito CreaComunicazione(Contesto& c, const Dichiarante& d, const OpzioniFile& o, const QString& percorso);

// The largest whole number not above the amount.
qint64 ParteIntera(const Importo& i);

}  // namespace comunicazioneiva
