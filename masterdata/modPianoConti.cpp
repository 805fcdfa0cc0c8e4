/*
 * Decides whether an account row may be saved or recoded, and spreads a mastro's kind to the rows
 * beneath it. Codes are split and normalised by modConti::ScomponiCodiceConto, after which fixed
 * widths hold: the first 3 characters name the mastro and the first 7 the conto, as in
 * 001.002.003. ValidaConto calls HaContiDipendenti before it looks for parents, and that one finds
 * the level through LivelloNodo. The checks only read, through the connection passed in;
 * AggiornaTipoMastro alone writes, through the caller's Scrittura.
 */
#include "masterdata/modPianoConti.h"

#include "accounting/modConti.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace modPianoConti {

// A missing level is stored as a negative number, so (-1, -1) is a Mastro, (2, -1) a Conto and (2,
// 3) a Sottoconto. A null QVariant converts to 0 and so counts as a level that is present.
Livello LivelloNodo(const QVariant& sConto, const QVariant& ssConto)
{
    if (sConto.toInt() < 0)
        return Livello::Mastro;
    return ssConto.toInt() < 0 ? Livello::Conto : Livello::Sottoconto;
}

QString TestoDomandaElimina() { return QStringLiteral("Sei sicuro di voler eliminare questo conto?"); }
QString TestoInUso() { return QStringLiteral("Impossibile eliminare questo conto: è utilizzato in altri archivi"); }
QString TestoContiDipendenti()
{
    return QStringLiteral("Impossibile eliminare questo conto: esistono dei conti dipendenti. Eliminare prima i conti dipendenti e "
                          "riprovare.");
}
QString TestoCodiceDoppio()
{
    return QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta");
}
QString TestoCodiceConDipendenti()
{
    return QStringLiteral("Impossibile modificare il codice di questo conto: esistono dei conti dipendenti.");
}
QString TestoCodiceInUso() { return QStringLiteral("Impossibile modificare il codice di questo conto: è utilizzato in altri archivi"); }

EsitoValidazione ValidaConto(db::Connessione& c, const QString& codice, const QString& descrizione, const QString& codicePrecedente)
{
    EsitoValidazione e;
    if (modTesto::StringaVuota(codice)) {
        e.messaggio = QStringLiteral("Codice mancante");
        return e;
    }
    if (modTesto::StringaVuota(descrizione)) {
        e.messaggio = QStringLiteral("Descrizione mancante");
        return e;
    }
    e.conto = modConti::ScomponiCodiceConto(codice);
    if (!e.conto.Valido) {
        e.messaggio = QStringLiteral("Il codice del conto non è stato scritto correttamente");
        return e;
    }
    const QString normale = e.conto.Codice;
    // The normalised code is compared, so retyping 001.002 as 1.2 is no change and skips the
    // query. Children are looked up under the old code, because their own codes begin with it.
    if (!codicePrecedente.isEmpty() && normale.compare(codicePrecedente, Qt::CaseInsensitive) != 0
        && HaContiDipendenti(c, codicePrecedente)) {
        e.messaggio = TestoCodiceConDipendenti();
        return e;
    }
    if (e.conto.Conto >= 0) {
        const auto mastro = c.Righe(QStringLiteral("SELECT Tipo FROM PianoConti WHERE idConto = ?"), {normale.left(3)});
        if (mastro.isEmpty()) {
            e.messaggio = QStringLiteral("Non è stato trovato il mastro per questo conto: è necessario inserire prima il mastro e poi i "
                                         "conti corrispondenti");
            return e;
        }
        // Filled before the conto check below, so a sottoconto refused for a missing conto still
        // carries its mastro's kind.
        e.mastroTrovato = true;
        e.tipoMastro = mastro.first().first().toString();
    }
    // For 001.002.003 the parent looked up is 001.002.
    if (e.conto.Sottoconto >= 0
        && c.Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE idConto = ?"), {normale.left(7)}).toInt() == 0) {
        e.messaggio = QStringLiteral("Non è stato trovato il conto per questo sottoconto: è necessario inserire prima il conto e poi i "
                                     "sottoconti corrispondenti");
        return e;
    }
    return e;
}

std::optional<QString> TipoDelMastro(db::Connessione& c, const QString& codice)
{
    const DatiCodiceConto l = modConti::ScomponiCodiceConto(codice);
    if (!l.Valido || l.Conto < 0)
        return std::nullopt;
    const auto mastro = c.Righe(QStringLiteral("SELECT Tipo FROM PianoConti WHERE idConto = ?"), {l.Codice.left(3)});
    if (mastro.isEmpty())
        return std::nullopt;
    return mastro.first().first().toString();
}

std::optional<QString> SuddivisioneDelMastro(db::Connessione& c, const QString& codice)
{
    const DatiCodiceConto l = modConti::ScomponiCodiceConto(codice);
    if (!l.Valido || l.Conto < 0)
        return std::nullopt;
    const auto mastro = c.Righe(QStringLiteral("SELECT Tipo2 FROM PianoConti WHERE idConto = ?"), {l.Codice.left(3)});
    if (mastro.isEmpty())
        return std::nullopt;
    const QString tipo2 = mastro.first().first().toString();
    // A null Tipo2 reads as an empty text and gives nothing, like any other value outside these
    // two.
    if (tipo2 != u"AC" && tipo2 != u"PR")
        return std::nullopt;
    return tipo2;
}

bool HaContiDipendenti(db::Connessione& c, const QString& idConto)
{
    const auto righe = c.Righe(QStringLiteral("SELECT SConto, SSConto FROM PianoConti WHERE idConto = ?"), {idConto});
    // A code with no row of its own reports no children, even if longer codes begin with it.
    if (righe.isEmpty())
        return false;
    const Livello livello = LivelloNodo(righe.first().at(0), righe.first().at(1));
    if (livello == Livello::Sottoconto)
        return false;
    // The level condition leaves out the node's own row, which passes the substr test too: for 001
    // the row 001 has SConto -1 and is not counted, while 001.002 is.
    const QString sql = livello == Livello::Mastro
                            ? QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE substr(idConto, 1, 3) = ? AND SConto >= 0")
                            : QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE substr(idConto, 1, 7) = ? AND SSConto >= 0");
    return c.Valore(sql, {idConto}).toInt() > 0;
}

// The mastro must come as its three-character normalised code, since it is compared with
// substr(idConto, 1, 3): 1 would match no row where 001 matches the whole tree.
void AggiornaTipoMastro(modErroriCondivisione::Scrittura& s, const QString& mastro, const QString& tipo, const QString& tipo2)
{
    // The mastro's own row and every code beneath it: "001" and "001.*", never "100".
    if (tipo2.isEmpty())
        s.Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = ? WHERE substr(idConto, 1, 3) = ?"), {tipo, mastro});
    else
        s.Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = ?, Tipo2 = ? WHERE substr(idConto, 1, 3) = ?"), {tipo, tipo2, mastro});
}

}  // namespace modPianoConti
