#include "documents/modRigheDocumento.h"

#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

bool operator==(const RigaDocumento& a, const RigaDocumento& b)
{
    using modRigheDocumento::StessoValore;
    return a.Codice == b.Codice && a.Descrizione == b.Descrizione && StessoValore(a.Quantita, b.Quantita)
        && StessoValore(a.Prezzo, b.Prezzo) && StessoValore(a.Sconto, b.Sconto) && a.UM == b.UM && a.IdTabIVA == b.IdTabIVA
        && a.Riserva == b.Riserva && a.ScontoTxt == b.ScontoTxt;
}

namespace modRigheDocumento {

namespace {

// Texts bound as texts: a null QString would be stored as Null.
QVariant Testo(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

// The rows table as the program names it; anything else is an internal error.
QString TabellaRigheControllata(const QString& tabella, const char* routine)
{
    const documenti::DatiTipoDocumento* d = documenti::TipoDaTabellaRighe(tabella);
    if (!d)
        Messaggi::ErroreInterno(QStringLiteral("Tabella righe non valida in %1").arg(QLatin1String(routine)));
    return QString::fromLatin1(d->righe);
}

// A stored price in the document's currency, cut to 15 significant digits as a converted
// price was always read: a price stored as a binary quotient by the rate comes back whole.
decimale::Numero PrezzoInMonetaDocumento(const decimale::Numero& prezzo, const QString& monetaDocumento,
                                         const QString& monetaApplicazione)
{
    using decimale::Intero;
    using decimale::Regola;
    constexpr Intero cambio = 193627;  // 1936,27
    const decimale::Numero p = decimale::Normalizzato(prezzo);
    const bool perCambio = monetaDocumento == u"L" && monetaApplicazione == u"E";
    const bool diviso = monetaDocumento == u"E" && monetaApplicazione == u"L";
    if (p.cifre == 0 || (!perCambio && !diviso))
        return p;
    auto cifre = [](Intero x) {
        int n = 0;
        for (x = x < 0 ? -x : x; x > 0; x /= 10)
            ++n;
        return n;
    };
    Intero q;
    int scala;
    if (perCambio) {
        q = p.cifre * cambio;
        scala = p.scala + 2;
    } else {
        // p / 1936,27 = p.cifre * 100 / 193627, carried to some 30 digits before the cut.
        const int k = std::max(0, 34 - cifre(p.cifre));
        q = decimale::Dividi(p.cifre * decimale::Potenza10(k) * 100, cambio, Regola::MetaPari);
        scala = p.scala + k;
    }
    if (const int taglio = std::max(cifre(q) - 15, scala - 36); taglio > 0) {
        q = decimale::Dividi(q, decimale::Potenza10(taglio), Regola::MetaPari);
        scala -= taglio;
    }
    if (scala < 0) {
        q *= decimale::Potenza10(-scala);
        scala = 0;
    }
    return decimale::Normalizzato({q, scala});
}

}  // namespace

double ConvertiInMonetaApplicazione(double importo, const QString& monetaDocumento, const QString& monetaApplicazione)
{
    if (monetaDocumento == u"L" && monetaApplicazione == u"E")
        return importo / Cambio;
    if (monetaDocumento == u"E" && monetaApplicazione == u"L")
        return importo * Cambio;
    return importo;
}

double ConvertiInMonetaDocumento(double importo, const QString& monetaDocumento, const QString& monetaApplicazione)
{
    if (monetaDocumento == u"L" && monetaApplicazione == u"E")
        return importo * Cambio;
    if (monetaDocumento == u"E" && monetaApplicazione == u"L")
        return importo / Cambio;
    return importo;
}

decimale::Numero NumeroRiga(const QString& testo) { return modTesto::ValoreDecimale(testo); }

double DoubleRiga(const QString& testo) { return decimale::ToDouble(NumeroRiga(testo)); }

QString TestoNumero(double valore) { return TestoNumero(NumeroDaDb(valore)); }

QString TestoNumero(const decimale::Numero& valore)
{
    const decimale::Numero m = decimale::Normalizzato(valore);
    return decimale::Testo(m.cifre, m.scala, false);
}

decimale::Numero NumeroDaDb(const QVariant& valore) { return decimale::DaDb(valore); }

decimale::Numero NumeroDaDb(double valore)
{
    return decimale::Normalizzato(decimale::DaDouble(valore).value_or(decimale::Numero{}));
}

bool StessoValore(const decimale::Numero& a, const decimale::Numero& b)
{
    const decimale::Numero x = decimale::Normalizzato(a);
    const decimale::Numero y = decimale::Normalizzato(b);
    return x.cifre == y.cifre && x.scala == y.scala;
}

QStringList SpezzaDescrizione(const QString& testo, int larghezza)
{
    const qsizetype lunghezza = testo.size();
    if (larghezza >= lunghezza)
        return {testo};
    QStringList righe;
    // 1-based positions, as the cutting rule is told.
    auto car = [&](qsizetype pos) { return testo.at(pos - 1); };
    qsizetype inizio = 1;
    while (inizio <= lunghezza) {
        qsizetype fine = inizio + larghezza - 1;
        if (fine > lunghezza) {
            fine = lunghezza;
        } else {
            while (car(fine) != u' ' && fine > inizio + 10)
                --fine;
            if (fine <= inizio + 10)
                fine = inizio + larghezza - 1;
        }
        righe << testo.mid(inizio - 1, fine - inizio + 1);
        inizio = fine + 1;
        if (inizio <= lunghezza && car(inizio) == u' ')
            ++inizio;
    }
    return righe;
}

void SvuotaRiga(RigaDocumento& riga)
{
    riga.Codice.clear();
    riga.Descrizione.clear();
    riga.UM.clear();
    riga.IdTabIVA.reset();
    riga.ScontoTxt.clear();
    riga.Quantita = riga.Prezzo = riga.Sconto = decimale::Numero{};
}

void EliminaRigheVuoteFinali(VociDocumento& voci)
{
    while (!voci.isEmpty()) {
        const RigaDocumento& r = voci.last();
        if (!modTesto::StringaVuota(r.Codice) || !modTesto::StringaVuota(r.Descrizione) || r.Quantita.cifre != 0
            || r.Prezzo.cifre != 0)
            break;
        voci.removeLast();
    }
}

void AggiungiNoteCliente(VociDocumento& voci, const QStringList& righeNote)
{
    EliminaRigheVuoteFinali(voci);
    voci.append(RigaDocumento{});
    for (const QString& nota : righeNote) {
        RigaDocumento r;
        r.Descrizione = nota;
        voci.append(r);
    }
}

VociDocumento LeggiVoci(const Contesto& ctx, db::Connessione& c, const QString& tabella, qint32 idDocumento,
                       const QString& moneta, const QString& aCapo)
{
    if (moneta != u"L" && moneta != u"E")
        Messaggi::ErroreInterno(QStringLiteral("Errore Moneta in LeggiVoci"));
    int larghezza;
    if (aCapo.isEmpty())
        larghezza = 1000;
    else if (aCapo == u"N")
        larghezza = 40;
    else if (aCapo == u"E")
        larghezza = 57;
    else
        Messaggi::ErroreInterno(QStringLiteral("Errore WordWrapDescrizione in LeggiVoci"));
    const QString t = TabellaRigheControllata(tabella, "LeggiVoci");
    const QString ordine = ctx.Impostazioni.OrdinaRigheDocumentiInLettura ? QStringLiteral(" ORDER BY Codice, NumeroRiga")
                                                                            : QStringLiteral(" ORDER BY NumeroRiga");
    const QList<QVariantList> righe = c.Righe(
        QStringLiteral("SELECT Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA, ScontoTxt FROM %1 WHERE idDocumento = ?")
                .arg(t)
            + ordine,
        {idDocumento});
    const QString& monetaApp = ctx.Opzioni.MonetaDefault;
    VociDocumento voci;
    voci.reserve(righe.size());
    for (const QVariantList& v : righe) {
        const QStringList linee = SpezzaDescrizione(v.at(1).toString(), larghezza);
        RigaDocumento ultima;
        ultima.Quantita = NumeroDaDb(v.at(2));
        ultima.Prezzo = PrezzoInMonetaDocumento(NumeroDaDb(v.at(3)), moneta, monetaApp);
        ultima.Sconto = NumeroDaDb(v.at(4));
        ultima.UM = v.at(5).toString();
        if (!v.at(6).isNull())
            ultima.IdTabIVA = v.at(6).toInt();
        ultima.ScontoTxt = v.at(7).toString();
        for (qsizetype i = 0; i < linee.size(); ++i) {
            RigaDocumento r = i + 1 == linee.size() ? ultima : RigaDocumento{};
            r.Codice = i == 0 ? v.at(0).toString() : QString();
            r.Descrizione = linee.at(i);
            voci.append(r);
        }
    }
    return voci;
}

void ScriviVoci(modErroriCondivisione::Scrittura& s, const Contesto& ctx, const QString& tabella, qint32 idDocumento,
               const VociDocumento& voci, const QString& moneta)
{
    const QString t = TabellaRigheControllata(tabella, "ScriviVoci");
    const QString& monetaApp = ctx.Opzioni.MonetaDefault;
    auto valori = [&](const RigaDocumento& r) {
        return QVariantList{Testo(r.Codice),
                            Testo(r.Descrizione),
                            decimale::ToDouble(r.Quantita),
                            ConvertiInMonetaApplicazione(decimale::ToDouble(r.Prezzo), moneta, monetaApp),
                            decimale::ToDouble(r.Sconto),
                            Testo(r.UM),
                            r.IdTabIVA ? QVariant(*r.IdTabIVA) : QVariant(),
                            modTesto::StringaVuota(r.ScontoTxt) ? QVariant() : QVariant(r.ScontoTxt)};
    };
    // Stored rows in ascending order take the numbers 1, 2, ...: each new number is below every
    // number still unrenumbered, so the key never collides on the way.
    const QList<QVariantList> presenti = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT NumeroRiga FROM %1 WHERE idDocumento = ? ORDER BY NumeroRiga").arg(t),
                                     {idDocumento});
    });
    const qsizetype riscritte = std::min<qsizetype>(presenti.size(), voci.size());
    const QString aggiorna = QStringLiteral("UPDATE %1 SET NumeroRiga = ?, Codice = ?, Descrizione = ?, quantita = ?, Prezzo = ?, "
                                            "sconto = ?, UM = ?, idTabIVA = ?, ScontoTxt = ? "
                                            "WHERE idDocumento = ? AND NumeroRiga = ?")
                                 .arg(t);
    for (qsizetype i = 0; i < riscritte; ++i)
        s.Esegui(aggiorna, QVariantList{int(i + 1)} + valori(voci.at(i)) + QVariantList{idDocumento, presenti.at(i).at(0)});
    if (presenti.size() > riscritte)
        s.Esegui(QStringLiteral("DELETE FROM %1 WHERE idDocumento = ? AND NumeroRiga > ?").arg(t), {idDocumento, int(riscritte)});
    const QString aggiungi = QStringLiteral("INSERT INTO %1 (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, "
                                            "UM, idTabIVA, ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                 .arg(t);
    for (qsizetype i = riscritte; i < voci.size(); ++i)
        s.Esegui(aggiungi, QVariantList{idDocumento, int(i + 1)} + valori(voci.at(i)));
}

qint32 IdPrimanotaDocumento(db::Connessione& c, qint32 idDocumento, const QString& creatoDa)
{
    const QVariant v = c.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ? "
                                               "ORDER BY idPrimanota"),
                                {idDocumento, creatoDa});
    return v.isNull() ? -1 : v.toInt();
}

}  // namespace modRigheDocumento
