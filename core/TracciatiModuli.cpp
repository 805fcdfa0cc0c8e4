/*
 * Loads, checks and saves the columns, rows band and form image settings of one document kind's
 * print layout. Leggi gathers them from three tables into a TracciatoModulo, Valida returns the
 * first message that stops saving, and Scrivi updates the same tables. Scrivi does not call
 * Valida, so the caller must do so first. Suffisso decides which KZER00 columns hold the image
 * settings, for reading and for writing.
 */
#include "core/TracciatiModuli.h"

#include <QFileInfo>
#include <cmath>

#include "platform/Database.h"

namespace modTracciatiModuli {

namespace {

// Ending of the three image columns in KZER00, as in DPIBitmapTracciatoDdt for "B_". An empty
// result means the kind has no form image, as for "P_".
QString Suffisso(const QString& tipo)
{
    if (tipo == u"F_")
        return QStringLiteral("Fattura");
    if (tipo == u"B_")
        return QStringLiteral("Ddt");
    if (tipo == u"FA")
        return QStringLiteral("FattAcc");
    return {};
}

QList<RigaModulo> Righe(db::Connessione& c, const QString& tipo, const QString& tr)
{
    QList<RigaModulo> r;
    // InUso and Numerico are true only for "S", while anything but "F" in InizioFine counts as
    // start, so a NULL there gives the same value as the default of RigaModulo.
    for (const QVariantList& v : c.Righe(QStringLiteral("SELECT NumeroOrdine, Descrizione, X, Y, Lung, InUso, InizioFine, Numerico "
                                                        "FROM StampaPersonalizzata WHERE TipoDocumento = ? AND TestataRighe = ? "
                                                        "ORDER BY NumeroOrdine"),
                                         {tipo, tr}))
        r << RigaModulo{v[0].toInt(), v[1].toString(), v[2].toDouble(), v[3].toDouble(), v[4].toInt(),
                        v[5].toString() == u"S", v[6].toString() != u"F", v[7].toString() == u"S"};
    return r;
}

// Keeps a NULL apart from a stored 0, so that a blank box stays blank.
std::optional<int> Intero(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

}  // namespace

QString Titolo(const QString& tipo)
{
    if (tipo == u"F_")
        return QStringLiteral("Personalizzazione stampa fatture");
    if (tipo == u"B_")
        return QStringLiteral("Personalizzazione stampa d.d.t.");
    if (tipo == u"FA")
        return QStringLiteral("Personalizzazione stampa fatture accompagnatorie");
    if (tipo == u"P_")
        return QStringLiteral("Personalizzazione stampa preventivi");
    return {};
}

TracciatoModulo Leggi(db::Connessione& c, const QString& tipo)
{
    TracciatoModulo t;
    t.Tipo = tipo;
    t.Testata = Righe(c, tipo, QStringLiteral("T"));
    t.Righe = Righe(c, tipo, QStringLiteral("R"));
    const QList<QVariantList> banda =
        c.Righe(QStringLiteral("SELECT InizioRighe, FineRighe FROM StampaPersonalizzata2 WHERE TipoDocumento = ?"), {tipo});
    // Without a band row both limits stay empty, which Valida then refuses.
    if (!banda.isEmpty()) {
        t.InizioRighe = Intero(banda[0][0]);
        t.FineRighe = Intero(banda[0][1]);
    }
    const QString s = Suffisso(tipo);
    t.ConImmagine = !s.isEmpty();
    // Column names cannot be bound as parameters, so the suffix goes into the SQL text; it comes
    // from the fixed strings of Suffisso.
    if (t.ConImmagine) {
        const QList<QVariantList> k = c.Righe(
            QStringLiteral("SELECT StampaBitmapTracciato%1, NomeBitmapTracciato%1, DPIBitmapTracciato%1 FROM KZER00 LIMIT 1").arg(s));
        if (!k.isEmpty()) {
            t.StampaImmagine = k[0][0].toInt() != 0;
            t.FileImmagine = k[0][1].toString();
            t.Dpi = Intero(k[0][2]);
        }
    }
    return t;
}

QString Valida(const TracciatoModulo& t)
{
    if (!t.InizioRighe)
        return QStringLiteral("La casella \"Inizio righe\" non può essere vuota.");
    if (!t.FineRighe)
        return QStringLiteral("La casella \"Fine righe\" non può essere vuota.");
    if (*t.InizioRighe >= *t.FineRighe)
        return QStringLiteral("La casella \"Fine righe\" deve contenere un numero maggiore di quello contenuto nella casella "
                              "\"Inizio righe\".");
    // Columns not in use are checked as well, since Scrivi saves those too. The negated test also
    // refuses a NaN, for which "<=" is false.
    for (const QList<RigaModulo>* righe : {&t.Testata, &t.Righe})
        for (const RigaModulo& r : *righe)
            if (!(std::abs(r.X) <= PosizioneMassima && std::abs(r.Y) <= PosizioneMassima))
                return QStringLiteral("La posizione del dato \"%1\" non è corretta: X e Y devono essere compresi tra -%2 e %2 "
                                      "millimetri.")
                    .arg(r.Descrizione)
                    .arg(PosizioneMassima);
    for (const QList<RigaModulo>* righe : {&t.Testata, &t.Righe})
        for (const RigaModulo& r : *righe)
            if (r.InUso && r.Numerico && r.Lung == 0)
                return QStringLiteral("Il dato \"%1\" è numerico ma ha lunghezza uguale a zero. Tutti i dati numerici devono avere "
                                      "una lunghezza maggiore di zero, necessaria per posizionare correttamente il dato in fase di "
                                      "stampa.").arg(r.Descrizione);
    // An image that is switched off may keep a missing file or an empty resolution.
    if (t.ConImmagine && t.StampaImmagine) {
        if (t.FileImmagine.trimmed().isEmpty())
            return QStringLiteral("Nome file immagine mancante");
        if (!QFileInfo(t.FileImmagine).isFile())
            return QStringLiteral("Impossibile trovare il file immagine");
        if (!t.Dpi || *t.Dpi < DpiMinimo || *t.Dpi > DpiMassimo)
            return QStringLiteral("Risoluzione non corretta (da 100 a 2400 DPI)");
    }
    return {};
}

// The kind, "T" or "R" and the ordinal pick the row to update; a row not found there is not
// inserted.
void Scrivi(db::Connessione& c, const TracciatoModulo& t)
{
    const QString sql = QStringLiteral("UPDATE StampaPersonalizzata SET X = ?, Y = ?, Lung = ?, InUso = ?, InizioFine = ? "
                                       "WHERE TipoDocumento = ? AND TestataRighe = ? AND NumeroOrdine = ?");
    for (const auto& [righe, tr] : {std::pair{&t.Testata, QStringLiteral("T")}, std::pair{&t.Righe, QStringLiteral("R")}})
        for (const RigaModulo& r : *righe)
            c.Esegui(sql, {r.X, r.Y, r.Lung, r.InUso ? QStringLiteral("S") : QStringLiteral("N"),
                           r.Inizio ? QStringLiteral("I") : QStringLiteral("F"), t.Tipo, tr, r.NumeroOrdine});
    // An empty limit is stored as 0 and would come back from Leggi as 0, not as empty; Valida
    // refuses such a layout beforehand.
    c.Esegui(QStringLiteral("UPDATE StampaPersonalizzata2 SET InizioRighe = ?, FineRighe = ? WHERE TipoDocumento = ?"),
             {t.InizioRighe.value_or(0), t.FineRighe.value_or(0), t.Tipo});
    // An empty resolution is stored as NULL, which Intero reads back as empty. The statement has
    // no WHERE clause, so it sets the columns in every row of KZER00.
    if (t.ConImmagine)
        c.Esegui(QStringLiteral("UPDATE KZER00 SET StampaBitmapTracciato%1 = ?, NomeBitmapTracciato%1 = ?, DPIBitmapTracciato%1 = ?")
                     .arg(Suffisso(t.Tipo)),
                 {t.StampaImmagine ? 1 : 0, t.FileImmagine, t.Dpi ? QVariant(*t.Dpi) : QVariant()});
}

}  // namespace modTracciatiModuli
