/*
 * Loads the optional settings file into the context and collects notices about what could not be
 * used. LeggiFileIni resets the values, reads and decodes the bytes, then passes the lines one by
 * one to Interpreta, which looks them up among flags, text keys and keys with a converted value.
 * The conversion helpers throw RigaNonValida, caught around each single line, so a bad value costs
 * only its own line. Checks that involve several keys wait until the last line has been handled.
 */
#include "core/modFileIni.h"

#include "core/Contesto.h"
#include "core/modOpzioni.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <limits>
#include <optional>

namespace modFileIni {

namespace {

// A line that cannot be used: its reason, shown to the user with the line.
struct RigaNonValida {
    QString motivo;
};

// Blanks only, as the file's values were always trimmed.
QString TogliSpazi(const QString& s)
{
    // Tabs and other white space are kept. For a text of blanks only, the first loop reaches the
    // end, the second has nothing to do and the result is empty.
    qsizetype inizio = 0;
    qsizetype fine = s.size();
    while (inizio < fine && s.at(inizio) == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && s.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return s.mid(inizio, fine - inizio);
}

// Numbers are written the Italian way: decimal comma, optional dot thousands.
double Numero(const QString& testo)
{
    bool ok = false;
    // The whole text must be a number, so an empty value is rejected; "1.234,5" gives 1234.5. The
    // finite test also refuses texts that convert to infinity or not-a-number.
    const double v = QLocale(QLocale::Italian, QLocale::Italy).toDouble(TogliSpazi(testo), &ok);
    if (!ok || !std::isfinite(v))
        throw RigaNonValida{QStringLiteral("valore numerico non corretto")};
    return v;
}

float NumeroSingolo(const QString& testo)
{
    // The range is tested while the value is still a double, because converting a double beyond
    // the float range is undefined behaviour.
    const double v = Numero(testo);
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw RigaNonValida{QStringLiteral("valore numerico non corretto")};
    return float(v);
}

// A 16-bit whole number; a fraction is rounded to the nearest, halves to even.
qint16 Intero16(const QString& testo)
{
    // Rounding comes before the range test: "32767,4" becomes 32767 and is accepted, "32767,5"
    // becomes 32768 and is rejected. Likewise "2,5" gives 2 and "3,5" gives 4.
    const double v = std::nearbyint(Numero(testo));
    if (v < -32768.0 || v > 32767.0)
        throw RigaNonValida{QStringLiteral("valore numerico non corretto")};
    return qint16(v);
}

// Splits at the first n commas: n + 1 parts, the last one untouched.
QStringList Dividi(const QString& valore, int virgole)
{
    // With two commas, "10,20,Grazie, a presto" gives "10", "20" and "Grazie, a presto", so the
    // final text may contain commas. The numbers before it may not have decimals: "10,5,20,Testo"
    // would be read as 10, 5 and "20,Testo".
    QStringList parti;
    qsizetype da = 0;
    for (int i = 0; i < virgole; ++i) {
        const qsizetype p = valore.indexOf(QLatin1Char(','), da);
        if (p < 0)
            throw RigaNonValida{QStringLiteral("mancano le virgole di separazione")};
        parti << valore.mid(da, p - da);
        da = p + 1;
    }
    parti << valore.mid(da);
    return parti;
}

// A line beyond the limit is rejected and the entries already stored stay. Duplicates are kept and
// count towards the limit.
void Aggiungi(QStringList& lista, int massimo, const QString& valore)
{
    if (lista.size() >= massimo)
        throw RigaNonValida{QStringLiteral("superato il numero massimo di %1 righe per questa chiave").arg(massimo)};
    lista << valore;
}

// The options are loaded repeatedly into the same context, so a key deleted from the file would
// keep its old value without this reset. The last two values live outside the two structures and
// need their own lines.
void Azzera(Contesto& c)
{
    c.Programmi = ProgrammiEsterniT();
    c.Impostazioni = ImpostazioniTestoT();
    c.NumeroFatturaUnivoco = true;
    c.Opzioni.AbilitaFiltroContiPerSituazioneContabile = false;
}

// The pointer leads into the context, which must outlive the entry.
struct Flag {
    const char* nome;
    bool* valore;
};

// The key includes its equals sign, because Interpreta compares it with the start of the line up
// to and including that sign.
struct ChiaveTesto {
    const char* chiave;
    QString* valore;
};

// A new flag needs a row here and a false default, either in its structure or in Azzera. The file
// can only switch these on; leaving the line out is what keeps them off.
QList<Flag> Flags(Contesto& c)
{
    ImpostazioniTestoT& t = c.Impostazioni;
    return {
        {"AbilitaFiltroContiPerSituazioneContabile", &c.Opzioni.AbilitaFiltroContiPerSituazioneContabile},
        {"FatturaDdtClientePerData", &t.FatturaDdtClientePerData},
        {"PermettiFatturazioneDdtInEditFatture", &t.PermettiFatturazioneDdtInEditFatture},
        {"IgnoraTimeoutStampaScontrino", &t.IgnoraTimeoutStampaScontrino},
        {"StampaIdemInDdt", &t.StampaIdemInDdt},
        {"RaggruppaSingoloOrdineClienteInDdt", &t.RaggruppaSingoloOrdineClienteInDdt},
        {"OrdinaRigheDocumentiInLettura", &t.OrdinaRigheDocumentiInLettura},
        {"NonCercareCodiceInRigheDocumenti", &t.NonCercareCodiceInRigheDocumenti},
        {"NonStampareDataInSituazioneContabile", &t.NonStampareDataInSituazioneContabile},
        {"LiquidazioneIVAPerCassaCliente", &t.LiquidazioneIVAPerCassaCliente},
    };
}

// Keys whose value is the trimmed rest of the line, the last line winning.
QList<ChiaveTesto> ChiaviTesto(Contesto& c)
{
    ProgrammiEsterniT& p = c.Programmi;
    ImpostazioniTestoT& t = c.Impostazioni;
    return {
        {"ProgrammaStampaDdt=", &p.ProgrammaStampaDdt},
        {"ProgrammaStampaFatture=", &p.ProgrammaStampaFatture},
        {"ProgrammaStampaFattureAccompagnatorie=", &p.ProgrammaStampaFattureAccompagnatorie},
        {"ProgrammaStampaPreventivi=", &p.ProgrammaStampaPreventivi},
        {"ProgrammaStampaOrdini=", &p.ProgrammaStampaOrdini},
        {"ProgrammaStampaOrdiniCliente=", &p.ProgrammaStampaOrdiniCliente},
        {"ProgrammaInserimentoVariazioneDdt=", &p.ProgrammaInserimentoVariazioneDdt},
        {"ProgrammaInserimentoVariazioneFatture=", &p.ProgrammaInserimentoVariazioneFatture},
        {"ProgrammaInserimentoVariazioneFattureAccompagnatorie=", &p.ProgrammaInserimentoVariazioneFattureAccompagnatorie},
        {"ProgrammaInserimentoVariazionePreventivi=", &p.ProgrammaInserimentoVariazionePreventivi},
        {"ProgrammaInserimentoVariazioneClienti=", &p.ProgrammaInserimentoVariazioneClienti},
        {"ProgrammaInserimentoVariazioneFornitori=", &p.ProgrammaInserimentoVariazioneFornitori},
        {"ProgrammaInserimentoVariazioneMagazzino=", &p.ProgrammaInserimentoVariazioneMagazzino},
        {"ProgrammaInserimentoVariazioneOrdiniCliente=", &p.ProgrammaInserimentoVariazioneOrdiniCliente},
        {"ProgrammaEliminazioneDdt=", &p.ProgrammaEliminazioneDdt},
        {"ProgrammaCaricoMagazzino=", &p.ProgrammaCaricoMagazzino},
        {"ProgrammaScaricoMagazzino=", &p.ProgrammaScaricoMagazzino},
        {"ProgrammaModificaMovimentiMagazzino=", &p.ProgrammaModificaMovimentiMagazzino},
        {"ProgrammaFatturazioneAutomaticaDdt=", &p.ProgrammaFatturazioneAutomaticaDdt},
        {"ProgrammaDistintaBaseArticolo=", &p.ProgrammaDistintaBaseArticolo},
        {"ProgrammaDdtInFinestraPrincipale=", &p.ProgrammaDdtInFinestraPrincipale},
        {"CodiceFiscaleProduttore=", &t.CodiceFiscaleProduttore},
        {"TestoFinaleStampaPreventivi=", &t.TestoFinaleStampaPreventivi},
        {"TestoFinaleStampaOrdiniFornitore=", &t.TestoFinaleStampaOrdiniFornitore},
        {"CausaleTrasportoDefault=", &t.CausaleTrasportoDefault},
        {"AspettoBeniDefault=", &t.AspettoBeniDefault},
        {"NomeSostitutivoDDTSingolare=", &t.NomeSostitutivoDDTSingolare},
        {"NomeSostitutivoDDTPlurale=", &t.NomeSostitutivoDDTPlurale},
        {"LabelClientiRagioneSociale1=", &t.LabelClientiRagioneSociale1},
        {"LabelClientiRagioneSociale2=", &t.LabelClientiRagioneSociale2},
        {"LabelClientiIndirizzo1=", &t.LabelClientiIndirizzo1},
        {"LabelClientiIndirizzo2=", &t.LabelClientiIndirizzo2},
        {"LabelClientiPartitaIva=", &t.LabelClientiPartitaIva},
        {"LabelClientiCodiceFiscale=", &t.LabelClientiCodiceFiscale},
    };
}

// Handles one line; throws RigaNonValida when its value cannot be used (nothing is changed then).
void Interpreta(Contesto& c, const QString& riga)
{
    ImpostazioniTestoT& t = c.Impostazioni;

    // A flag must be the entire line, with the same case and no blanks around it.
    for (const Flag& f : Flags(c)) {
        if (riga == QLatin1String(f.nome)) {
            *f.valore = true;
            return;
        }
    }
    // This flag clears a value that is true by default, so it cannot sit in the table, whose
    // entries can only set true.
    if (riga == QLatin1String("NonUsareNumeroFatturaUnivoco")) {
        c.NumeroFatturaUnivoco = false;
        return;
    }

    const qsizetype uguale = riga.indexOf(QLatin1Char('='));
    // Blank lines, remarks and misspelt flags end here silently and are not counted as rejected.
    // Unknown keys with an equals sign are ignored in the same way further down.
    if (uguale < 0)
        return;
    // The split is at the first equals sign, so the value may contain others:
    // "AspettoBeniDefault=A=B" gives "A=B".
    const QString chiave = riga.left(uguale + 1);
    const QString resto = riga.mid(uguale + 1);

    for (const ChiaveTesto& k : ChiaviTesto(c)) {
        if (chiave == QLatin1String(k.chiave)) {
            *k.valore = TogliSpazi(resto);
            return;
        }
    }

    // The conversion runs before the assignment, so when it throws, the value from an earlier line
    // or the default remains. For single values the last good line wins, while the list keys add
    // an entry per line.
    if (chiave == QLatin1String("MargineSinistroTestoFinaleStampaPreventivi="))
        t.MargineSinistroTestoFinaleStampaPreventivi = NumeroSingolo(resto);
    else if (chiave == QLatin1String("MargineSinistroTestoFinaleStampaOrdiniFornitore="))
        t.MargineSinistroTestoFinaleStampaOrdiniFornitore = NumeroSingolo(resto);
    else if (chiave == QLatin1String("MaxImportoScontrino="))
        t.MaxImportoScontrino = Numero(resto);
    else if (chiave == QLatin1String("RigaPercentualeImponibileCodIva="))
        t.RigaPercentualeImponibileCodIva = Intero16(resto);
    else if (chiave == QLatin1String("RigaPercentualeImponibileValore="))
        t.RigaPercentualeImponibileValore = NumeroSingolo(resto);
    else if (chiave == QLatin1String("RigaPercentualeImponibileTesto="))
        Aggiungi(t.RigaPercentualeImponibileTesto, ImpostazioniTestoT::MaxTestiPercentuale, TogliSpazi(resto));
    else if (chiave == QLatin1String("FamigliaArticoliNoScontrino="))
        Aggiungi(t.FamigliaArticoliNoScontrino, ImpostazioniTestoT::MaxFamiglie, TogliSpazi(resto));
    else if (chiave == QLatin1String("FamigliaArticoliNonScaricare="))
        Aggiungi(t.FamigliaArticoliNonScaricare, ImpostazioniTestoT::MaxFamiglie, TogliSpazi(resto));
    else if (chiave == QLatin1String("CodiceDaNonStampareInDdt="))
        Aggiungi(t.CodiceDaNonStampareInDdt, ImpostazioniTestoT::MaxCodiciNonStampati, TogliSpazi(resto));
    else if (chiave == QLatin1String("RigaFissaStampaFattura=")) {
        // The limit is tested before the line is split, so a line in excess is reported for that
        // reason even if its numbers are wrong too.
        if (t.RigaFissaStampaFattura.size() >= ImpostazioniTestoT::MaxRigheFisse)
            throw RigaNonValida{QStringLiteral("superato il numero massimo di %1 righe per questa chiave")
                                    .arg(ImpostazioniTestoT::MaxRigheFisse)};
        const QStringList parti = Dividi(resto, 2);
        // Filled locally and appended last, so a bad coordinate leaves no half-built entry in the
        // list. The text is not trimmed: blanks after the second comma are printed.
        RigaFissaStampa r;
        r.X = Intero16(parti.at(0));
        r.Y = Intero16(parti.at(1));
        r.Testo = parti.at(2);
        t.RigaFissaStampaFattura << r;
    } else if (chiave == QLatin1String("TestoPagatoInFattura=")) {
        // Four commas give five parts: "100,200,Font,12,PAGATO" sets X 100, Y 200, the font name,
        // size "12" and the text. As above, only the last part can contain commas.
        const QStringList parti = Dividi(resto, 4);
        TestoPagato p;
        p.X = Intero16(parti.at(0));
        p.Y = Intero16(parti.at(1));
        p.NomeFont = TogliSpazi(parti.at(2));
        // Going through the number rejects a size that is not numeric and normalises the text, so
        // " 12" becomes "12".
        p.PuntiFont = QString::number(Intero16(parti.at(3)));
        p.Testo = parti.at(4);
        t.TestoPagatoInFattura = p;
    }
}

// The file's text: UTF-8 when it is valid UTF-8, else the Windows code page it was written in.
QString Decodifica(const QByteArray& dati)
{
    // Stateless makes a sequence cut off at the end of the data an error, instead of being held
    // back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object and the work is done on conversion to QString, so the result
    // must be stored before hasError() is asked.
    QString testo = utf8.decode(dati);
    if (!utf8.hasError())
        return testo;
    // This converter may be absent, depending on how Qt was built. Latin-1 differs from it only in
    // the bytes 0x80 to 0x9F, so accented letters survive the fallback but the euro sign does not.
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(dati);
    return QString::fromLatin1(dati);
}

// A rejected line is quoted up to this length.
constexpr qsizetype LunghezzaCitazione = 80;

// Keeps the notice readable: 80 characters are quoted whole, 81 become the first 80 plus dots.
QString Accorciata(const QString& riga)
{
    return riga.size() <= LunghezzaCitazione ? riga : riga.left(LunghezzaCitazione) + QStringLiteral("...");
}

}  // namespace

QString NomeFileIni() { return QStringLiteral("BrevixIni.txt"); }

QStringList LeggiFileIni(Contesto& c)
{
    QStringList avvisi;
    // Must come before the early returns: with a missing, unreadable or oversized file the context
    // then holds the defaults. A missing file is normal and gives no notice.
    Azzera(c);
    if (!QFileInfo(NomeFileIni()).isFile())
        return avvisi;

    QFile file(NomeFileIni());
    if (!file.open(QIODevice::ReadOnly)) {
        avvisi << QStringLiteral("Impossibile leggere il file ") + NomeFileIni() + QStringLiteral(": ") + file.errorString();
        return avvisi;
    }
    // Read one byte more than allowed: the size may change between a check and the read.
    const QByteArray dati = file.read(DimensioneMassima + 1);
    file.close();
    // Exactly the maximum is still accepted; the extra byte requested above is what reveals a
    // larger file.
    if (dati.size() > DimensioneMassima) {
        avvisi << QStringLiteral("Il file ") + NomeFileIni()
                      + QStringLiteral(" è troppo grande e non è stato letto: la dimensione massima è di %1 byte.").arg(DimensioneMassima);
        return avvisi;
    }
    const QString testo = Decodifica(dati);

    // Lines end with CR LF (written on Windows), LF or CR alone.
    QStringList righe = testo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A line end at the end of the file leaves an empty last piece that is not a line. The pattern
    // tries CR LF before CR alone, so the pair counts once and the line numbers in the notice stay
    // right.
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();

    QStringList scartate;
    qsizetype numeroScartate = 0;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        try {
            Interpreta(c, righe.at(i));
        } catch (const RigaNonValida& e) {
            // The counter goes on past the limit while the list stops: with 13 bad lines, 10 are
            // quoted and the notice adds that 3 more exist. The line and its reason are passed in
            // one arg() call, so a "%3" inside the user's own text is not taken for a placeholder.
            if (++numeroScartate <= RigheScartateMostrate)
                scartate << QStringLiteral("riga %1: \"%2\" (%3)").arg(i + 1).arg(Accorciata(righe.at(i)), e.motivo);
        }
    }

    const QString crlf = QStringLiteral("\r\n");
    if (numeroScartate > 0) {
        QString testoScartate = scartate.join(crlf);
        if (numeroScartate > scartate.size())
            testoScartate += crlf + QStringLiteral("... e altre %1 righe non valide.").arg(numeroScartate - scartate.size());
        // arg() applies to the literal alone, before the quoted lines are joined on, so percent
        // signs in them stay untouched.
        avvisi << QStringLiteral("Nel file ") + NomeFileIni()
                      + QStringLiteral(" ci sono %1 righe non valide, che sono state ignorate:").arg(numeroScartate) + crlf + crlf
                      + testoScartate;
    }

    const ImpostazioniTestoT& t = c.Impostazioni;
    // These tests have to follow the loop because the keys may come in any order. A code below 0
    // and a value of 0, the defaults, count as not given. The notice changes nothing: the
    // incomplete values stay in the context.
    if (!t.RigaPercentualeImponibileTesto.isEmpty()
        && (t.RigaPercentualeImponibileCodIva < 0 || t.RigaPercentualeImponibileValore == 0))
        avvisi << QStringLiteral("I dati per l'inserimento automatico di una riga con percentuale predefinita "
                                 "in fattura non sono completi.");
    // True when exactly one of the two names is given; both or neither is fine.
    if (t.NomeSostitutivoDDTSingolare.isEmpty() != t.NomeSostitutivoDDTPlurale.isEmpty())
        avvisi << QStringLiteral("E' necessario specificare il nome sostitutivo per i d.d.t. sia al singolare "
                                 "che al plurale");
    return avvisi;
}

}  // namespace modFileIni
