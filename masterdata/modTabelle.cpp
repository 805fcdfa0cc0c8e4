/*
 * Describes the small code tables as Tabella values and checks what is typed into their edit
 * windows. Crea turns literals into a Tabella; four tables are handed out as shared constants,
 * while Generica builds a fresh value for each call and may give nothing. The validators return
 * message texts and leave showing them to the caller, an empty result meaning that the row passes.
 * Nothing here reads the database: for duplicate codes and rows in use there are only the texts.
 */
#include "masterdata/modTabelle.h"

#include "core/modTesto.h"

namespace modTabelle {

namespace {

// The thirteen parameters share one type, so the compiler cannot notice two swapped arguments.
// Their order follows the members of Tabella, except that nomeTitoli fills two of them: vettori
// gives Aggiunta vettori and Modifica vettori.
Tabella Crea(const char* tabella, const char* chiave, const char* sql, const char* titoloElenco, const char* nomeTitoli,
             const char* guidaElenco, const char* guidaModifica, const char* voceStampa, const char* codiceStampa,
             const char* domanda, const char* inUso, const char* colonna, const char* titoloColonna)
{
    // The messages hold accented letters, so the literals must be decoded as UTF-8; read as
    // Latin-1, è would become two characters.
    const auto S = [](const char* t) { return QString::fromUtf8(t); };
    return Tabella{S(tabella), S(chiave), S(sql), S(titoloElenco), S("Aggiunta ") + S(nomeTitoli), S("Modifica ") + S(nomeTitoli),
                   S(guidaElenco), S(guidaModifica), S(voceStampa), S(codiceStampa), S(domanda), S(inUso), S(colonna),
                   S(titoloColonna)};
}

}  // namespace

const Tabella& Vettori()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const Tabella t = Crea("TabellaVettori", "idRecord", "select * from TabellaVettori order by Descrizione",
                                  "Selezione vettore", "vettori", "SelezioneVettore.htm", "InsVarVettori.htm",
                                  "&Elenco vettori", "V", "Sei sicuro di voler eliminare questo vettore?",
                                  "Impossibile eliminare questo vettore: è utilizzato in altri archivi", "Descrizione",
                                  "Nominativo");
    return t;
}

const Tabella& BancheAppoggio()
{
    // Banks with the same first line are ordered by their second.
    static const Tabella t = Crea("BancheAppoggio", "idBanca",
                                  "select * from BancheAppoggio order by BancaAppoggio, BancaAppoggio2", "Banche di appoggio",
                                  "banche di appoggio", "SelezioneBancaAppoggio.htm", "InsVarBancheAppoggio.htm",
                                  "&Elenco banche di appoggio", "B", "Sei sicuro di voler eliminare questa banca ?",
                                  "Impossibile eliminare questa banca: è utilizzata in altri archivi", "BancaAppoggio",
                                  "Descrizione");
    return t;
}

const Tabella& CausaliTrasporto()
{
    static const Tabella t = Crea("TabellaCausaliTrasporto", "idRecord",
                                  "select * from TabellaCausaliTrasporto order by Descrizione", "Selezione causale di trasporto",
                                  "causali di trasporto", "SelezioneCausaleTrasporto.htm", "InsVarCausaliTrasporto.htm",
                                  "&Elenco causali di trasporto", "CT",
                                  "Sei sicuro di voler eliminare questa causale di trasporto?",
                                  "Impossibile eliminare questa causale di trasporto: è utilizzata in altri archivi", "Descrizione",
                                  "Descrizione");
    return t;
}

const Tabella& CentriDiCosto()
{
    // The key is the code the user types, not a record number, hence the order by CDC and the
    // separate texts for a duplicate or used code. The two empty strings mean no help topics.
    static const Tabella t = Crea("TabellaCDC", "CDC", "SELECT * FROM TabellaCDC ORDER BY CDC", "Selezione centro di costo",
                                  "centri di costo", "", "", "Elenco centri di costo", "CC",
                                  "Sei sicuro di voler eliminare questo centro di costo ?",
                                  "Impossibile eliminare questo centro di costo: è utilizzato in altri archivi", "Descrizione",
                                  "Descrizione");
    return t;
}

// The comparison is exact, so a lower-case p gives nothing. The result belongs to the caller.
std::optional<Tabella> Generica(const QString& tipo)
{
    if (tipo == QLatin1String("P"))
        return Crea("TabellaProduttori", "idRecord", "SELECT * FROM TabellaProduttori ORDER BY Descrizione", "Selezione produttore",
                    "produttori", "SelezioneProduttoreArticoli.htm", "InsVarProduttoriArticoli.htm", "&Elenco produttori", "P",
                    "Sei sicuro di voler eliminare questo produttore?",
                    "Impossibile eliminare questo produttore: è utilizzato in altri archivi", "Descrizione", "Descrizione");
    if (tipo == QLatin1String("A"))
        return Crea("TabellaAspettoBeni", "idRecord", "SELECT * FROM TabellaAspettoBeni ORDER BY Descrizione",
                    "Selezione aspetto beni", "aspetto beni", "SelezioneAspettoBeni.htm", "InsVarAspettoBeni.htm",
                    "&Elenco aspetto beni", "A", "Sei sicuro di voler eliminare questo aspetto beni?",
                    "Impossibile eliminare questo aspetto beni: è utilizzato in altri archivi", "Descrizione", "Descrizione");
    return std::nullopt;
}

const ColonnaDb& ColonnaDescrizione(const QString& tipo)
{
    // Every kind but A gets the producers' column, even one for which Generica gives nothing.
    return tipo == QLatin1String("A") ? Colonne::TabellaAspettoBeni::Descrizione : Colonne::TabellaProduttori::Descrizione;
}

int LunghezzaDescrizione(const QString& tipo) { return ColonnaDescrizione(tipo).lunghezza; }

QString ValidaDescrizione(const Tabella& t, const QString& primoTesto)
{
    if (!modTesto::StringaVuota(primoTesto))
        return QString();
    // The table is recognised by its name, so a copy of a Tabella works as well as the shared
    // constant.
    if (t.tabella == Vettori().tabella)
        return QStringLiteral("Nominativo mancante");
    if (t.tabella == BancheAppoggio().tabella)
        return QStringLiteral("Prima riga mancante");
    return QStringLiteral("Descrizione mancante");
}

// For example, ab1 with blanks around it becomes AB1; blanks inside the code stay.
QString CodiceCDC(const QString& digitato) { return digitato.trimmed().toUpper(); }

QStringList ValidaCDC(const QString& codice, const QString& descrizione)
{
    QStringList m;
    // Tested in its stored form, so a code of blanks alone counts as missing. Neither check
    // returns early: two empty fields give both messages.
    if (CodiceCDC(codice).isEmpty())
        m << QStringLiteral("Codice mancante");
    if (modTesto::StringaVuota(descrizione))
        m << QStringLiteral("Descrizione mancante");
    return m;
}

QString TestoCodiceDoppio() { return QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta"); }

QString TestoCodiceCDCInUso()
{
    return QStringLiteral("Impossibile modificare il codice di questo centro di costo: è utilizzato in altri archivi");
}

}  // namespace modTabelle
