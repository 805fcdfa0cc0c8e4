/*
 * Builds the yearly VAT communication, as a fixed-width file or as a listing, from the year's
 * registrations joined with their parties and VAT rows. Lettore turns the joined rows into one
 * Registrazione at a time and DaComunicare decides which count; from there the data is either
 * summed per party by ProssimoCliFor or reported registration by registration. For the file, each
 * row's fields go into a Modulo, which hands full records to a Scrittore; the listings put the
 * same data in print columns. Unusable data and failed writes are thrown inside and become result
 * fields in the public functions.
 */
#include "fiscal/ComunicazioneIVA.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstring>
#include <memory>

#include "core/CampiFissi.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Lettura.h"

namespace comunicazioneiva {

namespace {

namespace C = Colonne::DatiAzienda;

// Data the communication cannot express: the run stops with the text.
struct ErroreDati {
    QString testo;
};
// The file could not be written.
struct ErroreScrittura {};

QString TestoData(const QVariant& v)
{
    // A date that is not valid gives an empty text, which Valida then reports as missing and not
    // as wrong.
    const QDate d = campi::DataDaDb(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate DataTesto(const QString& testo)
{
    // Blank text, text that fails DataValida and text that cannot be converted all give an invalid
    // date. Whoever must tell blank from wrong tests the text first, as Valida does.
    if (testo.trimmed().isEmpty() || !modDate::DataValida(testo))
        return QDate();
    return modDate::ConvertiData(testo).value_or(QDate());
}

QVariant DataPerDb(const QString& testo) { return campi::DataPerDb(DataTesto(testo)); }

bool Vuoto(const QString& s) { return s.trimmed().isEmpty(); }

bool CodiceValido(const QString& s)
{
    // Either form passes, a fiscal code or a VAT number, once the blanks around it are gone.
    const QString t = s.trimmed();
    return modTesto::CodiceFiscaleValido(t) || modTesto::PartitaIvaValida(t);
}

// ---- the registrations ----

// One registration with its party and the sums of its VAT rows.
struct Registrazione {
    qint32 id = 0;
    QString dataRegistrazione;  // ISO
    QString dataDocumento;
    QString numero;
    QString tipoIVA;
    bool nota = false;
    Importo totale;
    // Read by DaComunicare and Riepilogo: 3 leaves the registration out, 5 marks a summary
    // document reported without the party's code, and a value outside 0 to 5 stops the run.
    qint64 codice = 0;  // ComunicazioneIVA
    QString noleggio;
    qint32 idCliFor = 0;
    QString nome;
    QString partitaIva;
    QString codiceFiscale;
    bool ignora = false;
    // TotaliIVARegistrazione
    Importo imponibile;
    Importo iva;
    // CaratteristicheIVARegistrazione
    int righe = 0;
    int nonEsposte = 0;
    int reverse = 0;

    // True only when all the VAT rows carry the mark: 2 rows out of 3 give false, and so does a
    // registration without VAT rows. Reverse follows the same rule.
    bool NonEsposta() const { return righe > 0 && nonEsposte == righe; }
    bool Reverse() const { return righe > 0 && reverse == righe; }
    bool Riepilogo() const { return codice == 5; }
};

// The registrations of a year joined with their party and VAT rows; `dove` narrows them and
// `ordine` sorts them (the VAT rows of a registration stay together).
QString SqlRegistrazioni(const QString& dove, const QString& ordine)
{
    // The year is bound twice, for its first day and for the first day of the next year, so a time
    // on 31 December still falls inside. The LEFT JOIN keeps a registration with no VAT rows as
    // one row of NULLs, while the inner join drops one with no party. Lettore reads by column
    // position, so the order of this SELECT must match its indexes.
    return QStringLiteral(
               "SELECT d.idPrimanota, d.DataRegistrazione, d.DataDocumento, d.NDocumento, d.TipoIVA, d.NotaAccredito, "
               "d.ImportoTotale, d.ComunicazioneIVA, d.NoleggioLeasing, f.idCliFor, f.nomeAbituale, f.PartitaIVA, "
               "f.CodiceFiscale, f.IgnoraInElencoCliFor, i.idRegistrazione, i.Imponibile, i.ImportoIVA, "
               "t.IgnoraInElencoCliFor, t.NonEsposta, t.ReverseCharge "
               "FROM PrimanotaDocumenti d JOIN CliFor f ON f.idCliFor = d.IdClifor "
               "LEFT JOIN PrimanotaIVA i ON i.idPrimanota = d.idPrimanota LEFT JOIN TabellaIVA t ON t.idTabIVA = i.idTabIVA "
               "WHERE d.DataRegistrazione >= printf('%04d-01-01', ?) AND d.DataRegistrazione < printf('%04d-01-01', ? + 1)")
           + dove + QStringLiteral(" ORDER BY ") + ordine;
}

// A flag is set only by exactly "S"; other texts, an empty one included, count as no.
bool S(const db::Cursore& k, int campo) { return k.Testo(campo) == QLatin1String("S"); }

// Reads the joined rows one registration at a time.
class Lettore {
public:
    // The cursor moves to the first row straight away and from then on stands one step ahead, on
    // the first row of the registration that the next Prossima will return. The values for `dove`
    // come after the two years, in the order of the placeholders in the SQL.
    Lettore(db::Connessione& c, int anno, const QString& dove, const QString& ordine, QVariantList valori)
        : m_k(c, SqlRegistrazioni(dove, ordine))
    {
        m_k.Esegui(QVariantList{anno, anno} + valori);
        m_riga = m_k.Successiva();
    }

    // ProssimoCliFor below looks at the current row, so it may be asked only while this is false.
    bool Finito() const { return !m_riga; }
    // The party of the next registration.
    qint32 ProssimoCliFor() const { return qint32(m_k.Intero(9)); }

    bool Prossima(Registrazione& r)
    {
        if (!m_riga)
            return false;
        // Callers reuse the same object, so it is reset first; without this the sums and row
        // counts of the previous registration would run on.
        r = Registrazione();
        r.id = qint32(m_k.Intero(0));
        r.dataRegistrazione = m_k.Testo(1);
        r.dataDocumento = m_k.Testo(2);
        r.numero = m_k.Testo(3);
        r.tipoIVA = m_k.Testo(4);
        r.nota = S(m_k, 5);
        r.totale = Importo::DaDecimillesimi(m_k.Intero(6));
        r.codice = m_k.Intero(7);
        r.noleggio = m_k.Testo(8);
        r.idCliFor = qint32(m_k.Intero(9));
        r.nome = m_k.Testo(10);
        r.partitaIva = m_k.Testo(11);
        r.codiceFiscale = m_k.Testo(12);
        r.ignora = S(m_k, 13);
        // One pass for each VAT row, and one even without VAT rows, where the NULL in column 14
        // keeps the joined row out of the count. A row flagged in column 17 stays out of the sums
        // but still counts in `righe` and in the two marks. The loop stops on the first row of the
        // next registration, which is left for the next call.
        do {
            if (!m_k.Nullo(14)) {
                ++r.righe;
                if (!S(m_k, 17)) {
                    r.imponibile += Importo::DaDecimillesimi(m_k.Intero(15));
                    r.iva += Importo::DaDecimillesimi(m_k.Intero(16));
                }
                if (S(m_k, 18))
                    ++r.nonEsposte;
                if (S(m_k, 19))
                    ++r.reverse;
            }
            m_riga = m_k.Successiva();
        } while (m_riga && m_k.Intero(0) == r.id);
        return true;
    }

private:
    db::Cursore m_k;
    bool m_riga = false;
};

// One side and kind of registrations in date order.
std::unique_ptr<Lettore> Selezione(db::Connessione& c, int anno, const QString& lato, bool note)
{
    // The two conditions are complements: a NULL NotaAccredito counts as an ordinary document, so
    // no registration of a side falls in both lists or in neither.
    const QString nota = note ? QStringLiteral(" AND d.NotaAccredito = 'S'") : QStringLiteral(" AND COALESCE(d.NotaAccredito, 'N') <> 'S'");
    return std::make_unique<Lettore>(c, anno, QStringLiteral(" AND d.TipoIVA = ?") + nota,
                                     QStringLiteral("d.DataRegistrazione, d.idPrimanota, i.nOrdine"), QVariantList{lato});
}

// Every registration of the year, party after party in order of usual name.
std::unique_ptr<Lettore> PerNominativo(db::Connessione& c, int anno)
{
    // Sorting by name alone could mix two parties with the same name; idCliFor after it keeps each
    // party's registrations in one run, which ProssimoCliFor needs.
    return std::make_unique<Lettore>(c, anno, QString(), QStringLiteral("f.nomeAbituale, f.idCliFor, d.idPrimanota, i.nOrdine"),
                                     QVariantList{});
}

// The party is the firm itself (a blank number is nobody's).
bool Propria(const Registrazione& r, const QString& partitaIvaDitta)
{
    return !Vuoto(r.partitaIva) && r.partitaIva == partitaIvaDitta;
}

// RegistrazioneDaComunicare.
bool DaComunicare(const Registrazione& r, QStringList* esclusi)
{
    // An unknown code throws instead of being left out, so a value this code does not know cannot
    // silently drop a registration.
    switch (r.codice) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
        break;
    case 3:
        return false;
    default:
        throw ErroreDati{QStringLiteral("Valore ComunicazioneIVA inaspettato")};
    }
    // Amounts are judged by their whole part: taxable 0.80 with VAT 0.18 is left out, while
    // taxable 0.80 with VAT 1.20 stays.
    if (ParteIntera(r.imponibile) == 0 && ParteIntera(r.iva) == 0)
        return false;
    // The flag is tested last and only when a list is given, so a name is listed only if its
    // registration would otherwise have been reported. ProssimoCliFor passes no list because it
    // handles the flag itself.
    if (esclusi && r.ignora) {
        esclusi->append(r.nome);
        return false;
    }
    return true;
}

// TotaliCliForComunicazione: the party's figures over its registrations.
struct TotaliCliFor {
    QString nome;
    bool ignora = false;
    QString partitaIva;
    QString codiceFiscale;
    bool riepilogo = false;
    QString noleggio;
    int attive = 0;
    int passive = 0;
    // Index 0 is the taxable amount, 1 the VAT, 2 the taxable amount of documents not exposed, 3
    // and 4 the taxable amount and VAT of credit notes. RigoFA and ElencoAggregato both write them
    // in this order.
    Importo A[5];
    Importo P[5];
};

// Reads the next party's registrations and sums them; the party's name and flag are read even
// when it is left out.
TotaliCliFor ProssimoCliFor(Lettore& l)
{
    // To be called only while the reader has rows left. The loop runs to the party's last
    // registration even when the party is flagged, because stopping early would make the next call
    // start again inside the same party.
    TotaliCliFor t;
    const qint32 id = l.ProssimoCliFor();
    bool primo = true;
    Registrazione r;
    while (!l.Finito() && l.ProssimoCliFor() == id) {
        l.Prossima(r);
        t.nome = r.nome;
        t.ignora = r.ignora;
        if (t.ignora || !DaComunicare(r, nullptr))
            continue;
        // The first registration that counts fixes the party's codes and settings, and the later
        // ones must agree with it or the run stops. The fiscal code is kept only when the VAT
        // number is blank; a summary document clears both.
        if (primo) {
            primo = false;
            t.partitaIva = r.partitaIva;
            if (Vuoto(t.partitaIva))
                t.codiceFiscale = r.codiceFiscale;
            t.noleggio = r.noleggio;
            if (r.Riepilogo()) {
                t.riepilogo = true;
                t.partitaIva.clear();
                t.codiceFiscale.clear();
            }
        } else {
            const QString inizio = QStringLiteral("ERRORE: tutti i documenti relativi al nominativo ") + r.nome;
            if (r.noleggio != t.noleggio)
                throw ErroreDati{inizio + QStringLiteral(" devono avere la stessa impostazione relativa a Noleggio/Leasing")};
            if (r.Riepilogo() != t.riepilogo)
                throw ErroreDati{inizio + QStringLiteral(" devono avere la stessa impostazione relativa a documento riepilogativo")};
        }
        // Sales and purchase credit notes are active, purchases and sales credit notes passive;
        // a credit note's amounts are also counted apart.
        const bool attiva = (r.tipoIVA == QLatin1String("A")) == r.nota;
        ++(attiva ? t.attive : t.passive);
        Importo* somme = attiva ? t.A : t.P;
        // A purchase invoice of 1000 + 200 and a purchase credit note of 100 + 20 give P = 1000,
        // 200, 0, 0, 0 and A = 100, 20, 0, 100, 20: the note is in the plain sums of its side as
        // well as in its own.
        somme[0] += r.imponibile;
        somme[1] += r.iva;
        if (r.NonEsposta())
            somme[2] += r.imponibile;
        if (r.nota) {
            somme[3] += r.imponibile;
            somme[4] += r.iva;
        }
    }
    return t;
}

// ---- fixed-width fields ----

// Whose value a field holds, named only when a value is refused: a party, a registration or
// the declarant.
struct Di {
    // The registration is held by pointer and turned into words only by Testo, so nothing is
    // formatted for values that pass. The object given must outlive this one.
    const Registrazione* registrazione = nullptr;
    QString nome;
    Di(const QString& n) : nome(n) {}
    Di(const Registrazione& r) : registrazione(&r) {}
    QString Testo() const
    {
        if (!registrazione)
            return nome;
        return QStringLiteral("registrazione del ") + modDate::DataInTesto(campi::DataDaDb(registrazione->dataRegistrazione))
               + QStringLiteral(" n. ") + registrazione->numero;
    }
};

// The text in the code page, or the stop naming the field and whose value it is.
QByteArray Codifica(const QString& testo, const QString& campo, const Di& di)
{
    // When the text cannot be encoded exactly the run stops, rather than put a substitute
    // character in the file.
    std::optional<QByteArray> b = campifissi::CodificaEsatta(testo);
    if (!b)
        throw ErroreDati{QStringLiteral("Carattere non ammesso nel campo ") + campo + QStringLiteral(" (") + di.Testo() + QLatin1Char(')')};
    return std::move(*b);
}

QByteArray Testo(const QString& testo, int larghezza, const QString& campo, const Di& di)
{
    // The cut is made on the encoded bytes, so the result has exactly `larghezza` bytes: "ROMA" in
    // 6 gives "ROMA" and two blanks, and a longer text loses its end without a message.
    QByteArray b = Codifica(testo, campo, di);
    b.truncate(larghezza);
    return b.leftJustified(larghezza, ' ');
}

QByteArray Zeri(int n) { return QByteArray(n, '0'); }
QByteArray Spazi(int n) { return QByteArray(n, ' '); }
// A missing date still takes its 8 places, as blanks: the records are positional, and a shorter
// field would shift all that follows.
QByteArray DataCampo(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")).toLatin1() : Spazi(8); }
// When Numero gives nothing the field is filled with nines, so the record keeps its length.
QByteArray Cifre(qint64 n, int larghezza) { return campifissi::Numero(n, larghezza).value_or(QByteArray(larghezza, '9')); }

// Stands in refusal messages where a party or a registration would, for the fields taken from the
// firm's own data.
const QString Dichiarazione = QStringLiteral("dichiarante");

// The fields of the records of parties and registrations.
// One field: quadro, row, column and a value of 16 bytes, built without allocating.
struct Campo {
    // Bytes 0-1 hold the quadro, 2-4 the row, 5-7 the column and 8-23 the value. There is no
    // terminating zero, so the array must be read with an explicit length, as Vista does.
    char byte[24];
    QByteArrayView Vista() const { return QByteArrayView(byte, 24); }
};

// Digits filled with "0" on the left.
void Cifre(char* d, qint64 n, int larghezza)
{
    // Filled from the last digit backwards: 7 in 3 places gives 007. `n` must not be negative and
    // must fit, since digits beyond the width are dropped.
    for (int i = larghezza - 1; i >= 0; --i, n /= 10)
        d[i] = char('0' + n % 10);
}

Campo Chiave(const char* quadro, int riga, int colonna)
{
    // The value starts as 16 blanks, so the functions below write only the bytes they need. Quadro
    // FE, row 2, column 11 gives the key FE002011.
    Campo c;
    c.byte[0] = quadro[0];
    c.byte[1] = quadro[1];
    Cifre(c.byte + 2, riga, 3);
    Cifre(c.byte + 5, colonna, 3);
    std::memset(c.byte + 8, ' ', 16);
    return c;
}

Campo CampoTesto(const char* quadro, int riga, int colonna, const QString& valore, const Di& di)
{
    Campo c = Chiave(quadro, riga, colonna);
    // The 8 key bytes double as the field's name in the message for a refused character. Text sits
    // at the left of the value; more than 16 bytes stop the run instead of being cut, so
    // RigoAnalitico shortens the document number before it calls this.
    const QByteArray b = Codifica(valore, QString::fromLatin1(c.byte, 8), di);
    if (b.size() > 16)
        throw ErroreDati{QStringLiteral("E' stata richiesta la creazione di un campo non posizionale di tipo ") + QLatin1String(quadro)
                         + QStringLiteral(" con testo più lungo di 16 caratteri")};
    std::memcpy(c.byte + 8, b.constData(), size_t(b.size()));
    return c;
}
Campo CampoCB(const char* quadro, int riga, int colonna)
{
    Campo c = Chiave(quadro, riga, colonna);
    // A tick is a single 1 in the last byte of the value, aligned to the right as numbers are.
    c.byte[23] = '1';
    return c;
}
// A stored ISO date "yyyy-mm-dd...": nothing when the text is not one.
bool DataIso(const QString& iso, char* ddmmyyyy)
{
    // The digits are picked by position, 2012-03-31 giving 31032012; only the shape is checked,
    // not the calendar. Some bytes may already be written when a later character fails, so the
    // caller must drop the target on false.
    if (iso.size() < 10 || iso.at(4) != u'-' || iso.at(7) != u'-')
        return false;
    const int da[] = {8, 9, 5, 6, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i) {
        const QChar c = iso.at(da[i]);
        if (c < u'0' || c > u'9')
            return false;
        ddmmyyyy[i] = char(c.unicode());
    }
    return true;
}
Campo CampoNumero(const char* quadro, int riga, int colonna, qint64 n)
{
    Campo c = Chiave(quadro, riga, colonna);
    const QByteArray v = QByteArray::number(n);
    // Aligned to the right over the blanks: 1234 goes into bytes 20 to 23.
    std::memcpy(c.byte + 24 - v.size(), v.constData(), size_t(qMin<qsizetype>(v.size(), 16)));
    return c;
}

// Writes checked records: each exactly of the record's length, "A" last, then CR LF.
class Scrittore {
public:
    // Both references are kept, so the device and the options must outlive the writer.
    Scrittore(QIODevice& f, const OpzioniFile& o) : m_f(f), m_o(o) {}
    void Scrivi(const QByteArray& record)
    {
        const char tipo = record.isEmpty() ? ' ' : record.at(0);
        // A wrong length or ending means the fields were put together badly; it is caught before a
        // byte of the record reaches the device.
        if (record.size() != LunghezzaRecord || !record.endsWith('A'))
            throw ErroreDati{QStringLiteral("Record ") + QLatin1Char(tipo) + QStringLiteral(" non conforme: ") + QString::number(record.size())
                             + QStringLiteral(" byte, ultimo carattere \"") + (record.isEmpty() ? QString() : QString(QLatin1Char(record.back())))
                             + QLatin1Char('"')};
        if (m_f.write(record) != record.size() || m_f.write("\r\n", 2) != 2)
            throw ErroreScrittura{};
        // The caller's hook runs after each record and can stop the run by returning false, which
        // then ends like a failed write.
        if (m_o.dopoRecord && !m_o.dopoRecord(tipo))
            throw ErroreScrittura{};
        // Records are counted, not modules: a module that spills into a second record adds two.
        // Record Z reports these totals.
        if (tipo == 'C')
            ++C;
        else if (tipo == 'D')
            ++D;
    }

    qint32 C = 0;
    qint32 D = 0;

private:
    QIODevice& m_f;
    const OpzioniFile& m_o;
};

// The C or D records of one module: the head, then the fields, a new record of the same module
// when the open one is full.
class Modulo {
public:
    // `testa` holds the taxpayer's code and what follows the module number. Nothing is written on
    // destruction, so the owner must call Chiudi once the module is complete, or its last record
    // is lost.
    Modulo(Scrittore& s, char tipo, qint32 numero, const QByteArray& testa)
        : m_s(s), m_tipo(tipo), m_numero(numero), m_testa(testa)
    {
    }
    void Accoda(const Campo& c)
    {
        // Fields may fill the record up to 1889 bytes, so one more fits while the size is at most
        // 1865 (1865 + 24 = 1889). After a head of 89 bytes that makes 75 fields; the 76th opens a
        // new record with the same module number.
        if (!m_record.isEmpty() && m_record.size() > 1865)
            Chiudi();
        if (m_record.isEmpty()) {
            m_record.reserve(LunghezzaRecord);
            m_record = Testa();
        }
        m_record.append(c.Vista());
    }
    // Closes the open record; a module that received nothing writes nothing.
    void Chiudi()
    {
        if (m_record.isEmpty())
            return;
        // 1889 bytes, 8 blanks and the closing A make 1898, the total that records A, B and Z also
        // reach and that Scrittore checks against LunghezzaRecord.
        m_record = m_record.leftJustified(1889, ' ') + Spazi(8) + 'A';
        m_s.Scrivi(m_record);
        m_record.clear();
    }

private:
    // The module number goes between the first 16 bytes and the rest: 1 + 16 + 8 + 48 + 16 = 89
    // bytes.
    QByteArray Testa() const { return QByteArray(1, m_tipo) + m_testa.left(16) + Cifre(m_numero, 8) + m_testa.mid(16); }

    Scrittore& m_s;
    char m_tipo;
    qint32 m_numero;
    QByteArray m_testa;  // taxpayer's code, then blanks and the producer's code
    QByteArray m_record;
};

struct Dati {
    const Dichiarante& d;
    const OpzioniFile& o;
    QByteArray codice;      // the taxpayer's code, 16
    QByteArray produttore;  // 16
    // What follows the module number in a head: blanks, then the producer's code.
    QByteArray Testa() const { return codice + Spazi(48) + produttore; }
};

// FA row; false when the party gives none.
bool RigoFA(Modulo& m, int riga, const TotaliCliFor& t, Contatori& n, QStringList& esclusi)
{
    // The flag comes first, so a flagged party is named even when nothing of it would have been
    // reported. False means the row number was not used, and the caller gives it to the next
    // party.
    if (t.ignora) {
        esclusi << t.nome;
        return false;
    }
    if (t.attive == 0 && t.passive == 0)
        return false;
    const char* q = "FA";
    // Columns 1, 2 and 3 are alternatives: the VAT number, else the fiscal code, or the tick of a
    // summary document.
    if (!t.riepilogo && !Vuoto(t.partitaIva))
        m.Accoda(CampoTesto(q, riga, 1, t.partitaIva, t.nome));
    else if (!t.riepilogo)
        m.Accoda(CampoTesto(q, riga, 2, t.codiceFiscale, t.nome));
    else
        m.Accoda(CampoCB(q, riga, 3));
    ++n.FA;
    if (t.attive > 0)
        m.Accoda(CampoNumero(q, riga, 4, t.attive));
    if (t.passive > 0)
        m.Accoda(CampoNumero(q, riga, 5, t.passive));
    if (!Vuoto(t.noleggio))
        m.Accoda(CampoTesto(q, riga, 6, t.noleggio, t.nome));
    // The A sums go to columns 7 to 11 and the P sums to 12 to 16; a sum with a whole part of 0 or
    // less leaves its column out. An A[1] of 220.90 gives column 8 with 220. A row has at most 14
    // fields, so the three rows of a module fit in one record.
    for (int i = 0; i < 5; ++i)
        if (ParteIntera(t.A[i]) > 0)
            m.Accoda(CampoNumero(q, riga, 7 + i, ParteIntera(t.A[i])));
    for (int i = 0; i < 5; ++i)
        if (ParteIntera(t.P[i]) > 0)
            m.Accoda(CampoNumero(q, riga, 12 + i, ParteIntera(t.P[i])));
    return true;
}

// In the order of the lists in ScriviQuadriAnalitici: sales documents, purchase documents, sales
// credit notes, purchase credit notes.
enum class Quadro { FE, FR, NE, NR };

// One FE, FR, NE or NR row; false when the registration gives none.
bool RigoAnalitico(Modulo& m, Quadro quadro, int riga, const Registrazione& r, const QString& partitaIvaDitta, Contatori& n,
                   QStringList& esclusi)
{
    // This must come before the first field is added: on false the same row number serves the next
    // registration, so nothing may have been written under it.
    if (!DaComunicare(r, &esclusi))
        return false;
    const Importo T = r.imponibile;
    const qint64 V = ParteIntera(r.iva);
    const bool N = r.NonEsposta();
    const bool propria = Propria(r, partitaIvaDitta);
    const bool cinque = r.Riepilogo();
    const qint64 D = ParteIntera(r.totale - r.iva);
    const QString& doc = r.dataDocumento;
    const QString& reg = r.dataRegistrazione;
    const Di di(r);
    const bool pIva = !Vuoto(r.partitaIva);
    // Holds the last column dealt with. The lambdas below move it on even when they write nothing,
    // because each column number has a fixed meaning: a missing value leaves a gap and must not
    // shift the others.
    int col = 0;
    // Takes three columns: the taxable amount, the VAT, and a tick when the total less VAT is
    // above 999999. With `nonEsposta` the VAT column stays empty.
    const auto importi = [&](const char* q, bool nonEsposta) {
        if (D > 0)
            m.Accoda(CampoNumero(q, riga, ++col, ParteIntera(T)));
        else
            ++col;
        if (V > 0 && !nonEsposta)
            m.Accoda(CampoNumero(q, riga, ++col, V));
        else
            ++col;
        if (D > 999999)
            m.Accoda(CampoCB(q, riga, ++col));
        else
            ++col;
    };
    const auto data = [&](const char* q, const QString& iso) {
        ++col;
        Campo c = Chiave(q, riga, col);
        // The 8 digits go in the right half of the value, after 8 blanks. When DataIso fails the
        // partly filled field is simply not added.
        if (DataIso(iso, c.byte + 16))
            m.Accoda(c);
    };
    const auto spunta = [&](const char* q, bool si) {
        ++col;
        if (si)
            m.Accoda(CampoCB(q, riga, col));
    };
    switch (quadro) {
    case Quadro::FE: {
        // Columns 1 to 3 are for the party, 4 not exposed, 5 noleggio, 6 the firm itself, 7 and 8
        // the dates, 9 the number, 10 to 12 the amounts. `col` is set to 3 by hand because just
        // one of the first three was written.
        const char* q = "FE";
        if (!cinque && pIva)
            m.Accoda(CampoTesto(q, riga, 1, r.partitaIva, di));
        else if (!cinque)
            m.Accoda(CampoTesto(q, riga, 2, r.codiceFiscale, di));
        else
            m.Accoda(CampoCB(q, riga, 3));
        ++(cinque ? n.FERiepilogo : n.FE);
        col = 3;
        spunta(q, N);
        ++col;
        if (!Vuoto(r.noleggio))
            m.Accoda(CampoTesto(q, riga, col, r.noleggio, di));
        spunta(q, propria);
        data(q, doc);
        data(q, reg);
        m.Accoda(CampoTesto(q, riga, ++col, r.numero.left(16), di));
        importi(q, N);
        break;
    }
    case Quadro::FR: {
        // The party has two columns here, VAT number or summary tick, and none for a fiscal code;
        // this is why ControllaPartiteIvaMancanti insists on the VAT number for purchases. Then
        // come the dates in 3 and 4, three ticks in 5 to 7 and the amounts in 8 to 10.
        const char* q = "FR";
        if (!cinque)
            m.Accoda(CampoTesto(q, riga, 1, r.partitaIva, di));
        else
            m.Accoda(CampoCB(q, riga, 2));
        ++(cinque ? n.FRRiepilogo : n.FR);
        col = 2;
        data(q, doc);
        data(q, reg);
        spunta(q, N);
        spunta(q, r.Reverse());
        spunta(q, propria);
        importi(q, N);
        break;
    }
    case Quadro::NE:
    case Quadro::NR: {
        // The credit note rows have no column for the summary tick, so code 5 cannot be expressed
        // here and stops the run.
        if (cinque)
            throw ErroreDati{QStringLiteral("E' impossibile inviare una nota di credito come documento riepilogativo")};
        const bool ne = quadro == Quadro::NE;
        const char* q = ne ? "NE" : "NR";
        if (ne) {
            m.Accoda(pIva ? CampoTesto(q, riga, 1, r.partitaIva, di) : CampoTesto(q, riga, 2, r.codiceFiscale, di));
            col = 2;
        } else {
            m.Accoda(CampoTesto(q, riga, 1, r.partitaIva, di));
            col = 1;
        }
        data(q, doc);
        data(q, reg);
        if (ne)
            m.Accoda(CampoTesto(q, riga, ++col, r.numero.left(16), di));
        // Passing false writes a note's VAT even when its rows are not exposed, unlike in FE and
        // FR; these rows have no tick for that case.
        importi(q, false);
        ++(ne ? n.NE : n.NR);
        break;
    }
    }
    return true;
}

void ScriviQuadriAggregati(Contesto& ctx, Scrittore& s, const Dati& dati, Contatori& n, QStringList& esclusi)
{
    std::unique_ptr<Lettore> l = PerNominativo(ctx.Db(), dati.o.anno);
    qint32 modulo = 0;
    while (!l->Finito()) {
        // Parties that give no row do not use one up, so the inner loop reads on until three rows
        // are filled or the reader ends. An empty module can therefore only be the last, and since
        // it writes nothing, the numbers of the written modules have no gaps.
        Modulo m(s, 'C', ++modulo, dati.Testa());
        int riga = 1;
        while (riga <= 3 && !l->Finito())
            if (RigoFA(m, riga, ProssimoCliFor(*l), n, esclusi))
                ++riga;
        m.Chiudi();
    }
}

void ScriviQuadriAnalitici(Contesto& ctx, Scrittore& s, const Dati& dati, Contatori& n, QStringList& esclusi)
{
    db::Connessione& c = ctx.Db();
    struct Lista {
        std::unique_ptr<Lettore> l;
        Quadro quadro;
        int quota;
    };
    // A module takes up to 6 rows each of FE and FR and 10 each of NE and NR. The four readers are
    // open together and keep their place from one module to the next.
    Lista liste[] = {{Selezione(c, dati.o.anno, QStringLiteral("V"), false), Quadro::FE, 6},
                     {Selezione(c, dati.o.anno, QStringLiteral("A"), false), Quadro::FR, 6},
                     {Selezione(c, dati.o.anno, QStringLiteral("V"), true), Quadro::NE, 10},
                     {Selezione(c, dati.o.anno, QStringLiteral("A"), true), Quadro::NR, 10}};
    const auto restano = [&] {
        for (const Lista& x : liste)
            if (!x.l->Finito())
                return true;
        return false;
    };
    qint32 modulo = 0;
    Registrazione r;
    while (restano()) {
        Modulo m(s, 'D', ++modulo, dati.Testa());
        for (Lista& x : liste) {
            // Rows restart at 1 for each quadro of each module: 8 sales documents fill rows 1 to 6
            // of module 1 and rows 1 and 2 of module 2. The quota is tested before Prossima; the
            // other way round, a registration read with the quota full would be lost.
            int riga = 1;
            while (riga <= x.quota && x.l->Prossima(r))
                if (RigoAnalitico(m, x.quadro, riga, r, dati.d.PartitaIVA, n, esclusi))
                    ++riga;
        }
        // A full module can hold more than 75 fields; it then spans several records with the same
        // number.
        m.Chiudi();
    }
}

QByteArray RecordA(const Dati& x)
{
    // With an intermediary its code takes the place of the taxpayer's and the two digits before it
    // change; both forms have the same length.
    const bool intermediario = !Vuoto(x.d.ECF_CodFiscIntermediario);
    QByteArray r = "A" + Spazi(14) + "NSP00";
    r += intermediario ? "10" : "01";
    r += intermediario ? Testo(x.d.ECF_CodFiscIntermediario, 16, QStringLiteral("Codice fiscale dell'intermediario"), Dichiarazione) : x.codice;
    // 1 + 14 + 5 + 2 + 16 + 483 + 8 + 1368 + 1 = 1898, so widening one field means narrowing
    // another.
    r += Spazi(483) + Zeri(8) + Spazi(1368) + 'A';
    return r;
}

QByteArray RecordB(const Dati& x, const Contatori& n, Forma forma)
{
    const Dichiarante& d = x.d;
    const auto testo = [&](const QString& t, int l, const char* campo) { return Testo(t, l, QLatin1String(campo), Dichiarazione); };
    QByteArray r = "B" + x.codice + Cifre(1, 8) + Spazi(48) + x.produttore;
    r += "100" + Zeri(23);
    r += forma == Forma::Aggregata ? "10" : "01";
    // Each quadro is declared by a 1 when its counters are above 0. This record can therefore be
    // built only after the C or D records, whose writing fills the counters.
    r += n.FA > 0 ? '1' : '0';
    r += "00";
    r += n.FE + n.FERiepilogo > 0 ? '1' : '0';
    r += n.FR + n.FRRiepilogo > 0 ? '1' : '0';
    r += n.NE > 0 ? '1' : '0';
    r += n.NR > 0 ? '1' : '0';
    r += "00001";
    r += testo(d.PartitaIVA, 11, "Partita I.V.A.");
    r += testo(d.ECF_CodiceAttivita, 6, "Codice attività");
    r += testo(d.ECF_Telefono, 12, "Telefono");
    r += testo(d.ECF_Fax, 12, "Fax");
    r += testo(d.ECF_EMail, 50, "Posta elettronica");
    // Both branches fill 155 bytes (24 + 20 + 1 + 8 + 40 + 2 + 60, and 45 + 8 + 42 + 60), so the
    // year after them stays in the same place.
    if (d.ECF_PersonaFisica) {
        r += testo(d.ECF_Cognome, 24, "Cognome");
        r += testo(d.ECF_Nome, 20, "Nome");
        r += d.Maschio ? 'M' : 'F';
        r += DataCampo(d.DataNascita());
        r += testo(d.ECF_ComuneNascita, 40, "Comune di nascita");
        r += testo(d.ECF_ProvNascita, 2, "Provincia di nascita");
        r += Spazi(60);
    } else {
        r += Spazi(45) + Zeri(8) + Spazi(42);
        r += testo(d.ECF_Denominazione, 60, "Denominazione");
    }
    r += Cifre(x.o.anno, 4);
    r += Spazi(2) + Spazi(16) + Zeri(18) + Spazi(45) + Zeri(8) + Spazi(102);
    // Again equal widths: 16 + 6 + 1 + 8 and 16 + 5 + 1 + 1 + 8 are both 31.
    if (Vuoto(d.ECF_CodFiscIntermediario)) {
        r += Spazi(16) + Zeri(6) + ' ' + Zeri(8);
    } else {
        r += testo(d.ECF_CodFiscIntermediario, 16, "Codice fiscale dell'intermediario");
        // The encoded text is thrown away: the call is here for its exception, which names the
        // field if a character is not admitted, before Codice lays the value out.
        Codifica(d.ECF_NCAFIntermediario, QStringLiteral("N. C.A.F."), Dichiarazione);
        r += campifissi::Codice(d.ECF_NCAFIntermediario, 5);
        r += d.ECF_ImpegnoATrasmettere == QLatin1String("1") ? '1' : '2';
        r += ' ';
        r += DataCampo(d.DataImpegno());
    }
    r += Spazi(1296) + 'A';
    return r;
}

QByteArray RecordE(const Dati& x, const Contatori& n)
{
    QByteArray r = "E" + x.codice + Cifre(1, 8) + Spazi(48) + x.produttore;
    // A count of zero leaves its field out. Seven fields add at most 168 bytes to the head of 89,
    // so there is always room before the padding to 1889.
    const auto campo = [&r](int riga, int colonna, qint32 valore) {
        if (valore > 0)
            r.append(CampoNumero("TA", riga, colonna, valore).Vista());
    };
    campo(1, 1, n.FA);
    campo(4, 1, n.FE);
    campo(4, 2, n.FERiepilogo);
    campo(5, 1, n.FR);
    campo(5, 2, n.FRRiepilogo);
    campo(6, 1, n.NE);
    campo(7, 1, n.NR);
    return r.leftJustified(1889, ' ') + Spazi(8) + 'A';
}

QByteArray RecordZ(const Contatori& n)
{
    return "Z" + Spazi(14) + Cifre(1, 9) + Cifre(n.C, 9) + Cifre(n.D, 9) + Cifre(1, 9) + Spazi(1846) + 'A';
}

// ---- listings ----

modStampa::ColonnaStampa Col(int inizio, int larghezza, modStampa::Allinea a = modStampa::Allinea::Sinistra,
                             modStampa::Formato f = modStampa::Formato::Testo)
{
    modStampa::ColonnaStampa c;
    c.Inizio = inizio;
    c.Larghezza = larghezza;
    c.Allineamento = a;
    c.Tipo = f;
    return c;
}

modStampa::ColonnaStampa ColImporto(int inizio)
{
    return Col(inizio, 11, modStampa::Allinea::Destra, modStampa::Formato::Importo);
}

void ElencoAnalitico(Contesto& ctx, modStampa::FileStampa& file, const OpzioniElenco& o, QStringList& esclusi)
{
    using A = modStampa::Allinea;
    modStampa::Tracciato t;
    // Aggiungi returns the index used to find the column again. The last column ends at 130 (120 +
    // 11 - 1), the width Intestazione uses for this form, so the two must change together.
    const int numero = t.Aggiungi(Col(1, 4, A::Destra, modStampa::Formato::Numero));
    const int piva = t.Aggiungi(Col(6, 11));
    const int cf = t.Aggiungi(Col(18, 16));
    const int nome = t.Aggiungi(Col(35, 25));
    const int riep = t.Aggiungi(Col(61, 1));
    const int data = t.Aggiungi(Col(63, 10));
    const int ndoc = t.Aggiungi(Col(74, 16));
    const int lato = t.Aggiungi(Col(91, 1));
    const int tipo = t.Aggiungi(Col(94, 1));
    const int ne = t.Aggiungi(Col(97, 1));
    const int rc = t.Aggiungi(Col(100, 1));
    const int af = t.Aggiungi(Col(103, 1));
    const int nl = t.Aggiungi(Col(106, 1));
    const int imp = t.Aggiungi(ColImporto(108));
    const int iva = t.Aggiungi(ColImporto(120));
    modStampa::Impaginatore righe(file);
    // The same four lists in the same order as ScriviQuadriAnalitici. The row number restarts in
    // each and counts only the registrations printed.
    const struct {
        const char* lato;
        bool note;
    } sezioni[] = {{"V", false}, {"A", false}, {"V", true}, {"A", true}};
    Registrazione r;
    for (const auto& s : sezioni) {
        std::unique_ptr<Lettore> l = Selezione(ctx.Db(), o.anno, QLatin1String(s.lato), s.note);
        qint64 n = 0;
        while (l->Prossima(r)) {
            if (!DaComunicare(r, &esclusi))
                continue;
            const bool cinque = r.Riepilogo();
            righe.Numero(t[numero], ++n);
            // A summary document shows an S in its own column; the party's codes and name are left
            // blank.
            if (!cinque) {
                righe.Testo(t[piva], r.partitaIva);
                if (Vuoto(r.partitaIva))
                    righe.Testo(t[cf], r.codiceFiscale);
                righe.Testo(t[nome], r.nome);
            } else {
                righe.Testo(t[riep], u"S");
            }
            righe.Testo(t[data], modDate::DataInTesto(campi::DataDaDb(r.dataRegistrazione)));
            righe.Testo(t[ndoc], r.numero);
            righe.Testo(t[lato], r.tipoIVA);
            righe.Testo(t[tipo], r.nota ? u"N" : u"F");
            const bool propria = Propria(r, o.partitaIvaDitta);
            if (r.NonEsposta())
                righe.Testo(t[ne], u"S");
            // A document of the firm itself gets the AF mark instead of the RC one, even when all
            // its VAT rows are reverse charge.
            if (r.Reverse() && !propria)
                righe.Testo(t[rc], u"S");
            if (propria)
                righe.Testo(t[af], u"S");
            righe.Testo(t[nl], r.noleggio);
            righe.Importo(t[imp], r.imponibile, 0);
            righe.Importo(t[iva], r.iva, 0);
            righe.ScriviRiga();
        }
    }
}

void ElencoAggregato(Contesto& ctx, modStampa::FileStampa& file, const OpzioniElenco& o, QStringList& esclusi)
{
    using A = modStampa::Allinea;
    modStampa::Tracciato t;
    const int piva = t.Aggiungi(Col(1, 11));
    const int cf = t.Aggiungi(Col(13, 16));
    const int nome = t.Aggiungi(Col(30, 25));
    const int riep = t.Aggiungi(Col(56, 1));
    const int noa = t.Aggiungi(Col(58, 4, A::Destra, modStampa::Formato::Numero));
    const int nop = t.Aggiungi(Col(63, 4, A::Destra, modStampa::Formato::Numero));
    const int nl = t.Aggiungi(Col(69, 1));
    const int ap = t.Aggiungi(Col(72, 1));
    // Five amounts 12 columns apart, at 74, 86, 98, 110 and 122; the last ends at 132, the width
    // Intestazione uses for this form.
    int importi[5];
    for (int i = 0; i < 5; ++i)
        importi[i] = t.Aggiungi(ColImporto(74 + 12 * i));
    modStampa::Impaginatore righe(file);
    std::unique_ptr<Lettore> l = PerNominativo(ctx.Db(), o.anno);
    while (!l->Finito()) {
        const TotaliCliFor x = ProssimoCliFor(*l);
        if (x.ignora) {
            esclusi << x.nome;
            continue;
        }
        bool prima = true;
        // Prints one side of the party with its five amounts. The party's own data goes only on
        // the first line, so with both sides present the second line starts at the letter. A party
        // with nothing to report calls it for neither side and leaves no line.
        const auto riga = [&](const char* lettera, const Importo* v) {
            if (prima) {
                if (!x.riepilogo) {
                    righe.Testo(t[piva], x.partitaIva);
                    if (Vuoto(x.partitaIva))
                        righe.Testo(t[cf], x.codiceFiscale);
                }
                righe.Testo(t[nome], x.nome);
                if (x.riepilogo)
                    righe.Testo(t[riep], u"S");
                righe.Numero(t[noa], x.attive);
                righe.Numero(t[nop], x.passive);
                righe.Testo(t[nl], x.noleggio);
                prima = false;
            }
            righe.Testo(t[ap], QString::fromLatin1(lettera));
            for (int i = 0; i < 5; ++i)
                righe.Importo(t[importi[i]], v[i], 0);
            righe.ScriviRiga();
        };
        if (x.attive > 0)
            riga("A", x.A);
        if (x.passive > 0)
            riga("P", x.P);
    }
}

}  // namespace

qint64 ParteIntera(const Importo& i)
{
    // Rounds down, also below zero: with a scale of 10000, 129900 (12.99) gives 12 and -5000
    // (-0.50) gives -1. A plain division would cut toward zero and give 0 for the latter.
    const qint64 v = i.Decimillesimi();
    return v >= 0 ? v / Importo::Scala : -((-v + Importo::Scala - 1) / Importo::Scala);
}

// ---- the declarant ----

const campi::Tabella<Dichiarante>& Dichiarante::Campi()
{
    using R = Dichiarante;
    // Builds a column that is text in the object and a date in the database. The member pointer is
    // captured by copy because the lambdas stay in the static table after this call has returned.
    const auto data = [](QString R::*m, const ColonnaDb& colonna) {
        return campi::Con<R>(colonna, m, [m](const R& r) { return DataPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = TestoData(v); });
    };
    static const campi::Tabella<R> t(
        Tabelle::DatiAzienda, C::idDatiAzienda,
        {campi::Testo(C::PartitaIVA, &R::PartitaIVA), campi::Testo(C::ECF_CodiceFiscale, &R::ECF_CodiceFiscale),
         campi::SN(C::ECF_PersonaFisica, &R::ECF_PersonaFisica),
         campi::Con<R>(C::ECF_Sesso, &R::Maschio, [](const R& r) { return QVariant(r.Maschio ? QStringLiteral("M") : QStringLiteral("F")); },
                       [](R& r, const QVariant& v) { r.Maschio = v.toString() == QLatin1String("M"); }),
         campi::Testo(C::ECF_Cognome, &R::ECF_Cognome), campi::Testo(C::ECF_Nome, &R::ECF_Nome),
         data(&R::ECF_DataNascita, C::ECF_DataNascita), campi::Testo(C::ECF_ComuneNascita, &R::ECF_ComuneNascita),
         campi::Testo(C::ECF_ProvNascita, &R::ECF_ProvNascita), campi::Testo(C::ECF_Denominazione, &R::ECF_Denominazione),
         campi::Testo(C::ECF_ComuneSedeLegale, &R::ECF_ComuneSedeLegale), campi::Testo(C::ECF_ProvSedeLegale, &R::ECF_ProvSedeLegale),
         campi::Testo(C::ECF_CodFiscIntermediario, &R::ECF_CodFiscIntermediario),
         campi::Testo(C::ECF_NCAFIntermediario, &R::ECF_NCAFIntermediario),
         campi::Con<R>(
             C::ECF_ImpegnoATrasmettere, &R::ECF_ImpegnoATrasmettere, [](const R& r) { return QVariant(r.ECF_ImpegnoATrasmettere); },
             [](R& r, const QVariant& v) {
                 // Stored values other than 1 and 2 become blank, so Valida asks for the choice
                 // when there is an intermediary. ECF_Forma below works differently and falls back
                 // to AG.
                 const QString s = v.toString();
                 r.ECF_ImpegnoATrasmettere = s == QLatin1String("1") || s == QLatin1String("2") ? s : QString();
             }),
         data(&R::ECF_DataImpegno, C::ECF_DataImpegno), campi::Testo(C::ECF_CodiceAttivita, &R::ECF_CodiceAttivita),
         campi::Testo(C::ECF_Telefono, &R::ECF_Telefono), campi::Testo(C::ECF_Fax, &R::ECF_Fax), campi::Testo(C::ECF_EMail, &R::ECF_EMail),
         campi::Con<R>(
             C::ECF_Forma, &R::ECF_Forma, [](const R& r) { return QVariant(r.ECF_Forma); },
             [](R& r, const QVariant& v) { r.ECF_Forma = v.toString() == QLatin1String("AN") ? QStringLiteral("AN") : QStringLiteral("AG"); })});
    return t;
}

std::optional<Dichiarante> Dichiarante::Leggi(Contesto& c, const Chiave&)
{
    // MIN on an empty table gives NULL, so this test covers a database without a firm's row. The
    // key argument is not used: the row with the lowest id is the declarant.
    const QVariant id = c.Db().Valore(QStringLiteral("SELECT MIN(idDatiAzienda) FROM DatiAzienda"));
    if (id.isNull())
        return std::nullopt;
    Dichiarante d;
    const std::optional<QVariantList> letti = Campi().Leggi(c.Db(), id, d);
    if (!letti)
        return std::nullopt;
    // The id and the values as read are kept because Scrivi passes both to the table along with
    // the current fields.
    d.m_id = id;
    d.m_letti = *letti;
    return d;
}

QDate Dichiarante::DataNascita() const { return DataTesto(ECF_DataNascita); }
QDate Dichiarante::DataImpegno() const { return DataTesto(ECF_DataImpegno); }

Esiti Dichiarante::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    // Each refusal made through this returns at once, so the result then holds a single message,
    // tied to the column it concerns.
    const auto rifiuta = [&e](const QString& messaggio, const ColonnaDb& campo) {
        e.Rifiuta(messaggio, QString(campo));
        return e;
    };
    if (Vuoto(PartitaIVA))
        return rifiuta(QStringLiteral("Partita IVA mancante"), C::PartitaIVA);
    if (!modTesto::PartitaIvaValida(PartitaIVA.trimmed()))
        return rifiuta(QStringLiteral("Partita IVA non corretta"), C::PartitaIVA);
    if (Vuoto(ECF_CodiceFiscale))
        return rifiuta(QStringLiteral("Codice fiscale mancante"), C::ECF_CodiceFiscale);
    if (!CodiceValido(ECF_CodiceFiscale))
        return rifiuta(QStringLiteral("Codice fiscale non corretto"), C::ECF_CodiceFiscale);
    if (Vuoto(ECF_CodiceAttivita))
        return rifiuta(QStringLiteral("Codice attività mancante"), C::ECF_CodiceAttivita);
    // The two kinds of declarant are asked for different data, matching the two branches in
    // RecordB; the fields of the other kind are not checked.
    if (ECF_PersonaFisica) {
        if (Vuoto(ECF_Cognome))
            return rifiuta(QStringLiteral("Cognome mancante"), C::ECF_Cognome);
        if (Vuoto(ECF_Nome))
            return rifiuta(QStringLiteral("Nome mancante"), C::ECF_Nome);
        if (Vuoto(ECF_DataNascita))
            return rifiuta(QStringLiteral("Data di nascita mancante"), C::ECF_DataNascita);
        if (!DataNascita().isValid())
            return rifiuta(QStringLiteral("Data di nascita non corretta"), C::ECF_DataNascita);
        if (Vuoto(ECF_ComuneNascita))
            return rifiuta(QStringLiteral("Comune di nascita mancante"), C::ECF_ComuneNascita);
        if (Vuoto(ECF_ProvNascita))
            return rifiuta(QStringLiteral("Provincia di nascita mancante"), C::ECF_ProvNascita);
    } else {
        if (Vuoto(ECF_Denominazione))
            return rifiuta(QStringLiteral("Denominazione mancante"), C::ECF_Denominazione);
        if (Vuoto(ECF_ComuneSedeLegale))
            return rifiuta(QStringLiteral("Comune della sede legale mancante"), C::ECF_ComuneSedeLegale);
        if (Vuoto(ECF_ProvSedeLegale))
            return rifiuta(QStringLiteral("Provincia della sede legale mancante"), C::ECF_ProvSedeLegale);
    }
    // Without an intermediary the related fields are not checked, and RecordB fills their places
    // with blanks and zeros.
    if (!Vuoto(ECF_CodFiscIntermediario)) {
        if (!CodiceValido(ECF_CodFiscIntermediario))
            return rifiuta(QStringLiteral("Codice fiscale dell'intermediario non corretto"), C::ECF_CodFiscIntermediario);
        if (ECF_ImpegnoATrasmettere.isEmpty())
            return rifiuta(
                QStringLiteral("E' necessario specificare se la comunicazione è predisposta dal contribuente o da chi effettua l'invio"),
                C::ECF_ImpegnoATrasmettere);
        if (Vuoto(ECF_DataImpegno))
            return rifiuta(QStringLiteral("Data dell'impegno mancante"), C::ECF_DataImpegno);
        if (!DataImpegno().isValid())
            return rifiuta(QStringLiteral("Data dell'impegno non corretta"), C::ECF_DataImpegno);
    }
    // This goes through the year's registrations, so it comes last, once the declarant's own data
    // has passed. It may add two refusals, one for customers and one for suppliers, neither tied
    // to a column.
    const PartiteIvaMancanti mancanti = ControllaPartiteIvaMancanti(c, Anno);
    for (const QString& m : mancanti.Messaggi())
        e.Rifiuta(m);
    return e;
}

Dichiarante::Scritto Dichiarante::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    // A date that cannot be read is stored as none: the hidden dates of the other kind of
    // declarant, and those of a run that writes no file.
    const auto r = Campi().Scrivi(s, *this, m_id, m_letti);
    return {Chiave{}, r.letti};
}

void Dichiarante::Applica(Contesto&, const Scritto& scritto)
{
    // The values as stored go back into the fields, so a date text that was stored as none becomes
    // blank here too. The id and the read values follow, so the next Scrivi starts from the row as
    // it now is.
    Campi().DaValori(*this, scritto.letti);
    m_letti = scritto.letti;
    m_id = Campi().ChiaveLetta(scritto.letti);
}

// ---- checks and notices ----

QString AvvisoEsclusi(const QStringList& esclusi)
{
    // An empty text means there is nothing to tell the user.
    if (esclusi.isEmpty())
        return QString();
    return QStringLiteral("INFORMAZIONE: Uno o più clienti o fornitori sono stati esclusi dall'elenco selezionando l'apposita casella "
                          "nella scheda del cliente o del fornitore. I nominativi sono i seguenti:\r\n\r\n")
           + esclusi.join(QStringLiteral(", "));
}

QStringList PartiteIvaMancanti::Messaggi() const
{
    QStringList m;
    if (!clienti.isEmpty())
        m << QStringLiteral("Impossibile proseguire: i seguenti clienti sono privi di Partita I.V.A. e di codice fiscale:\r\n\r\n")
                 + clienti.join(QLatin1Char(','));
    if (!fornitori.isEmpty())
        m << QStringLiteral("Impossibile proseguire: i seguenti fornitori sono privi di Partita I.V.A.:\r\n\r\n") + fornitori.join(QLatin1Char(','));
    return m;
}

PartiteIvaMancanti ControllaPartiteIvaMancanti(Contesto& ctx, int anno)
{
    PartiteIvaMancanti p;
    try {
        db::Lettura lettura(ctx.Db());
        const struct {
            const char* lato;
            bool note;
        } passi[] = {{"V", false}, {"V", true}, {"A", false}, {"A", true}};
        Registrazione r;
        for (const auto& passo : passi) {
            const bool vendite = passo.lato[0] == 'V';
            std::unique_ptr<Lettore> l = Selezione(ctx.Db(), anno, QLatin1String(passo.lato), passo.note);
            while (l->Prossima(r)) {
                // A sale can be reported under either code, so a customer is missing only when
                // both are blank; a purchase needs the VAT number. A party with just a fiscal code
                // passes for its sales and is listed among the suppliers for its purchases.
                const bool manca = vendite ? Vuoto(r.partitaIva) && Vuoto(r.codiceFiscale) : Vuoto(r.partitaIva);
                // `manca` is tested first, so `esclusi` gets only flagged parties that also lack
                // their code. Summary documents are let through because the tick replaces the code
                // in their rows.
                if (manca && DaComunicare(r, &p.esclusi) && !r.Riepilogo())
                    (vendite ? p.clienti : p.fornitori) << r.nome;
            }
        }
    } catch (const ErroreDati& e) {
        // The names collected before the stop stay in the result beside the message.
        p.erroreInterno = e.testo;
    }
    return p;
}

// ---- listings ----

QStringList Intestazione(const OpzioniElenco& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const bool analitica = o.forma == Forma::Analitica;
    const int larghezza = analitica ? 130 : 132;
    const QString trattino(larghezza, QLatin1Char('-'));
    QString prima = ragioneSociale;
    // The date starts 9 columns before the last, so its 10 characters end on the edge: 121 to 130,
    // or 123 to 132.
    modStampa::AccodaInColonna(prima, modDate::DataInTesto(dataLavoro), larghezza - 9);
    QString titolo = (analitica ? QStringLiteral("                                              COMUNICAZIONE OPERAZIONI I.V.A")
                                : QStringLiteral("                                                COMUNICAZIONE OPERAZIONI I.V.A"))
                     + QLatin1Char(' ') + QString::number(o.anno);
    if (stampante)
        titolo += (analitica ? QStringLiteral("                                         ") : QStringLiteral("                                          "))
                  + modStampa::SegnapostoPagina();
    const QString colonne =
        analitica ? QStringLiteral("     P. I.V.A.   Codice fiscale   Nome abituale            DR Data       Numero          AV FN NE RC AF NL  "
                                   "Imponibile      I.V.A.")
                  : QStringLiteral("P. I.V.A.   Codice fiscale   Nome abituale            DR  NOA  NOP NL AP  Imponibile     Imposta Non esposta"
                                   "   Note var.     Imposta");
    return {prima, trattino, titolo, trattino, colonne, trattino};
}

Esito ScriviElenco(Contesto& c, modStampa::FileStampa& file, const OpzioniElenco& o)
{
    Esito e;
    try {
        db::Lettura lettura(c.Db());
        if (o.forma == Forma::Analitica)
            ElencoAnalitico(c, file, o, e.esclusi);
        else
            ElencoAggregato(c, file, o, e.esclusi);
    } catch (const ErroreDati& x) {
        // The lines written before the stop are not taken back here; the caller learns from this
        // text that the listing is incomplete.
        e.erroreInterno = x.testo;
    }
    return e;
}

// ---- the file ----

std::optional<QString> ControllaPrerequisiti(const QString& codiceFiscaleProduttore)
{
    // The text fields of the records go through the code page, so its absence is reported before
    // anything else.
    if (!campifissi::CodePageDisponibile())
        return QStringLiteral("Impossibile creare la comunicazione: codifica Windows-1252 non disponibile");
    const QString p = codiceFiscaleProduttore.trimmed();
    // The producer's code must be both 11 characters long and a valid VAT number; a 16-character
    // fiscal code is refused.
    if (p.size() != 11 || !modTesto::PartitaIvaValida(p))
        return QStringLiteral("Impossibile creare la comunicazione: manca il codice fiscale del produttore del software (riga "
                              "CodiceFiscaleProduttore= del file BrevixIni.txt)");
    return std::nullopt;
}

QString NomeFileProposto(const QString& codiceFiscale)
{
    QString nome;
    // Keeps only ASCII letters and digits: "ABC 12/3" gives ABC123_NSP00.nsp, and a blank code
    // gives _NSP00.nsp.
    for (const QChar ch : codiceFiscale)
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            nome += ch;
    return nome + QStringLiteral("_NSP00.nsp");
}

Esito CreaComunicazione(Contesto& c, const Dichiarante& d, const OpzioniFile& o, const QString& percorso)
{
    Esito e;
    // QSaveFile replaces the target only at commit, so a run that fails leaves a file already at
    // `percorso` as it was.
    QSaveFile file(percorso);
    try {
        if (!file.open(QIODevice::WriteOnly))
            throw ErroreScrittura{};
        // The C or D records go to a temporary file first because record B stands before them, yet
        // its flags depend on their counts. The temporary file is removed when it goes out of
        // scope, also after an exception.
        QTemporaryFile temporaneo(QDir::temp().filePath(modStampa::PrefissoFileStampa() + QStringLiteral("XXXXXX")));
        if (!temporaneo.open())
            throw ErroreDati{QStringLiteral("Impossibile creare il file temporaneo")};
        // Both codes are brought to 16 bytes once, here, so the heads of records B, C, D and E
        // carry the same bytes.
        const Dati dati{d, o, Testo(d.ECF_CodiceFiscale, 16, QStringLiteral("Codice fiscale"), Dichiarazione),
                        Testo(o.codiceFiscaleProduttore.trimmed(), 16, QStringLiteral("CodiceFiscaleProduttore"), Dichiarazione)};
        Contatori& n = e.contatori;
        // This writer counts the C and D records; the second one, on the final file, writes only
        // A, B, E and Z. The hook in `o` therefore hears of the C or D records before A and B.
        Scrittore quadri(temporaneo, o);
        {
            // One read scope covers all the selections, so the rows and the counters built from
            // them belong to the same reading.
            db::Lettura lettura(c.Db());
            if (d.FormaScelta() == Forma::Aggregata)
                ScriviQuadriAggregati(c, quadri, dati, n, e.esclusi);
            else
                ScriviQuadriAnalitici(c, quadri, dati, n, e.esclusi);
        }
        Scrittore s(file, o);
        s.Scrivi(RecordA(dati));
        s.Scrivi(RecordB(dati, n, d.FormaScelta()));
        // The C or D records follow as they were written, whole.
        if (!temporaneo.seek(0))
            throw ErroreScrittura{};
        // Copied as raw bytes in blocks of 1 MiB, since the records were checked when first
        // written and already end with CR LF. A read of 0 ends the loop; a negative one is an
        // error.
        QByteArray blocco(1 << 20, Qt::Uninitialized);
        for (qint64 letti; (letti = temporaneo.read(blocco.data(), blocco.size())) != 0;)
            if (letti < 0 || file.write(blocco.constData(), letti) != letti)
                throw ErroreScrittura{};
        // Record Z takes these two totals from the counters, so they must be set before it is
        // built.
        n.C = quadri.C;
        n.D = quadri.D;
        s.Scrivi(RecordE(dati, n));
        s.Scrivi(RecordZ(n));
        if (!file.commit())
            throw ErroreScrittura{};
    } catch (const ErroreDati& x) {
        // Both handlers drop the unfinished output; unusable data leaves a text to show, a failed
        // write only a flag.
        file.cancelWriting();
        e.erroreInterno = x.testo;
    } catch (const ErroreScrittura&) {
        file.cancelWriting();
        e.erroreScrittura = true;
    }
    return e;
}

}  // namespace comunicazioneiva
