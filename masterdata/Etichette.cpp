/*
 * Prints address labels by two routes that meet in StampaEtichettaFoglio, which draws one label at
 * a place measured from the paper's edge. For a whole selection, LeggiFoglioEtichette turns the
 * text file into a Foglio and PosizionaEtichette checks it against the paper before laying the
 * rows out. For a queue, PostiCoda works out the places on the fixed sheet and
 * StampaEtichettaIndirizzo reads the parties one at a time. Faults in the sheet are reported as
 * line numbers of its file, both when it is read and when it is checked against the paper, so one
 * message serves both.
 */
#include "masterdata/Etichette.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "core/Contesto.h"
#include "platform/Cursore.h"
#include "platform/Recordset.h"
#include "platform/Stampante.h"

namespace Etichette {

namespace {

// Lines in order: font, points, bold, unit, width, height, top margin, left margin, rows, columns,
// vertical gap, horizontal gap. The numbers used as indexes and as results below are these
// positions, counted from 1.
constexpr int RigheFile = 12;
constexpr int LunghezzaRiga = 100;
constexpr double MmPerPollice = 25.4;

// A whole number in 16 bits; decimals are rounded to the nearest.
bool Intero16(const QString& testo, int& valore)
{
    QString t = testo.trimmed();
    // A decimal comma is accepted as well as a point: "12,5" is read as 12.5 and rounds to 13.
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    // The range is tested after rounding and before the conversion to int: 32767.4 passes as
    // 32767, while 32767.5 becomes 32768 and is refused.
    const double arrotondato = std::round(d);
    if (arrotondato < std::numeric_limits<qint16>::min() || arrotondato > std::numeric_limits<qint16>::max())
        return false;
    valore = int(arrotondato);
    return true;
}

// The values are listed in the order in which Indirizzo declares its members. A column the
// recordset lacks gives an empty text.
Indirizzo DaRiga(const db::Recordset& rs, int riga)
{
    const auto campo = [&](const char* nome) {
        const int i = rs.IndiceCampo(QLatin1String(nome));
        return i < 0 ? QString() : rs.Riga(riga).at(i).toString();
    };
    return {campo("RagioneSociale1"), campo("RagioneSociale2"), campo("Indirizzo"), campo("Indirizzo2"),
            campo("cap"),            campo("Citta"),           campo("Provincia")};
}

}  // namespace

QString NomeFileFoglio() { return QStringLiteral("BrevixFoglioEtichette.txt"); }

std::variant<Foglio, int> LeggiFoglioEtichette(const QString& percorso)
{
    const QFileInfo info(percorso);
    QFile file(percorso);
    if (!info.isFile() || info.isSymLink() || !file.open(QIODevice::ReadOnly))
        return 1;
    QStringList righe;
    while (righe.size() < RigheFile && !file.atEnd()) {
        // A read stops at 4096 bytes, so a longer line arrives in pieces. The first piece is kept
        // and the inner loop discards the others up to the line's end; otherwise they would push
        // the following values to the wrong numbers.
        QByteArray riga = file.readLine(4096);
        // The rest of an overlong line is not a line of its own.
        while (!riga.endsWith('\n') && !file.atEnd()) {
            const QByteArray resto = file.readLine(4096);
            if (resto.isEmpty())
                break;
            if (resto.endsWith('\n'))
                break;
        }
        // Takes off both characters of a CR LF ending as well as a lone LF.
        while (riga.endsWith('\n') || riga.endsWith('\r'))
            riga.chop(1);
        righe << QString::fromUtf8(riga).left(LunghezzaRiga);
    }
    // With seven lines in the file the result is 8, the first one missing.
    if (righe.size() < RigheFile)
        return int(righe.size()) + 1;

    Foglio f;
    // Indexed by the line's number in the file, so element 0 stays unused.
    int n[RigheFile + 1] = {};
    for (int i : {2, 5, 6, 7, 8, 9, 10, 11, 12})
        if (!Intero16(righe.at(i - 1), n[i]))
            return i;
    for (int i : {2, 5, 6, 9, 10})
        if (n[i] <= 0)
            return i;
    f.carattere = righe.at(0).trimmed();
    f.punti = n[2];
    // Just a capital "S" means bold. In the same way a unit other than "mm" means hundredths of an
    // inch, where a width of 400 becomes 101.6 mm.
    f.grassetto = righe.at(2).trimmed() == u"S";
    f.millimetri = righe.at(3).trimmed() == u"mm";
    // Hundredths of an inch are read as inches with decimals.
    const double scala = f.millimetri ? 1.0 : MmPerPollice / 100.0;
    f.larghezza = n[5] * scala;
    f.altezza = n[6] * scala;
    f.margineSuperiore = n[7] * scala;
    f.margineSinistro = n[8] * scala;
    f.righe = n[9];
    f.colonne = n[10];
    f.spazioVerticale = n[11] * scala;
    f.spazioOrizzontale = n[12] * scala;
    return f;
}

QString AvvisoFoglioNonValido(int riga)
{
    return QStringLiteral("File BrevixFoglioEtichette.txt non valido (riga ") + QString::number(riga) + u')';
}

QStringList RigheEtichetta(const Indirizzo& a)
{
    // Postcode and province are added with their blank or brackets only when filled in: "20100",
    // "Milano" and "MI" give "20100 Milano (MI)". The result has five lines in every case, so an
    // empty second name still takes up its line.
    QString ultima;
    if (!a.cap.trimmed().isEmpty())
        ultima = a.cap + u' ';
    ultima += a.citta;
    if (!a.provincia.trimmed().isEmpty())
        ultima += QStringLiteral(" (") + a.provincia + u')';
    return {a.ragioneSociale1, a.ragioneSociale2, a.indirizzo, a.indirizzo2, ultima};
}

QString DomandaStampa(int numero)
{
    return QStringLiteral("Questa operazione stamperà gli indirizzi di ") + QString::number(numero) +
           QStringLiteral(" nominativi. \r\n\r\nSei sicuro di voler procedere?");
}

void StampaEtichettaFoglio(Stampante& s, const Indirizzo& a, double x, double y)
{
    // The surface counts from its printable area, the sheet from the paper's edge.
    s.ImpostaY(y - s.InizioAreaY());
    for (const QString& riga : RigheEtichetta(a)) {
        s.ImpostaX(x - s.InizioAreaX());
        s.Stampa(riga);
    }
}

int RigaFuoriCarta(const Stampante& s, const Foglio& foglio)
{
    // Papers given in points come back a hair off their millimetres.
    constexpr double Tolleranza = 0.05;
    // Along one side: the first label, then the whole sheet (labels and the gaps between them),
    // each without and with the margin; the line named is the value that made it too long.
    const auto asse = [&](double margine, double misura, int quante, double spazio, double carta, int rigaMargine,
                          int rigaMisura, int rigaQuante, int rigaSpazio) {
        const auto oltre = [&](double x) { return x > carta + Tolleranza; };
        if (margine < 0)
            return rigaMargine;
        // A label wider than the paper by itself is blamed on its size before the margin is
        // considered.
        if (oltre(misura))
            return rigaMisura;
        if (oltre(margine + misura))
            return rigaMargine;
        // The last label ends at margine + foglioIntero; a gap below -misura puts it before the edge.
        const double foglioIntero = quante * misura + (quante - 1) * spazio;
        // This is where the last label starts. With margin 10, size 50, three labels and a gap of
        // -60 it is 10 + 2 * (-10) = -10, before the paper's edge.
        if (margine + (quante - 1) * (misura + spazio) < 0)
            return rigaSpazio;
        // On 210 mm paper, three labels of 70 fit without gaps, so a gap of 2.5 (215 in all) is
        // blamed on the gap, while four labels (280) are blamed on their number. Three labels
        // without gaps but with a margin of 5 reach 215 and fall to the margin test below.
        if (oltre(foglioIntero))
            return spazio > 0 && !oltre(quante * misura) ? rigaSpazio : rigaQuante;
        if (oltre(margine + foglioIntero))
            return rigaMargine;
        return 0;
    };
    // The horizontal side is judged first, so a sheet wrong both ways reports its width problem.
    // The last four arguments are the file lines of margin, size, count and gap.
    if (const int riga = asse(foglio.margineSinistro, foglio.larghezza, foglio.colonne, foglio.spazioOrizzontale,
                              s.LarghezzaCarta(), 8, 5, 10, 12))
        return riga;
    if (const int riga = asse(foglio.margineSuperiore, foglio.altezza, foglio.righe, foglio.spazioVerticale, s.AltezzaCarta(),
                              7, 6, 9, 11))
        return riga;
    // The font's own size, not a printer's metrics, which some fonts and drivers cap.
    if (foglio.punti * MmPerPollice / 72 > foglio.altezza + Tolleranza)
        return 2;
    return 0;
}

int PosizionaEtichette(Stampante& s, const Foglio& foglio, const db::Recordset& righe)
{
    if (const int riga = RigaFuoriCarta(s, foglio))
        return riga;
    s.ImpostaCarattere({foglio.carattere, double(foglio.punti), foglio.grassetto, false});
    // i is the column and j the row of the label. i starts at 0 because it is raised before use.
    int i = 0, j = 1;
    for (int n = 0; n < righe.RecordCount(); ++n) {
        if (++i > foglio.colonne) {
            ++j;
            i = 1;
        }
        // The page changes when a further label needs room, so a selection that fills the sheet
        // exactly leaves no blank page behind.
        if (j > foglio.righe) {
            s.NuovaPagina();
            j = 1;
            i = 1;
        }
        // With margin 5, width 70 and gap 2.5, the third column starts at 5 + 2 * 72.5 = 150.
        const double x = foglio.margineSinistro + (i - 1) * (foglio.larghezza + foglio.spazioOrizzontale);
        const double y = foglio.margineSuperiore + (j - 1) * (foglio.altezza + foglio.spazioVerticale);
        StampaEtichettaFoglio(s, DaRiga(righe, n), x, y);
    }
    return 0;
}

QList<Posto> PostiCoda(int riga, int colonna, int numero)
{
    QList<Posto> posti;
    // Starts one column back because the loop moves on before it records a place: from row 8,
    // column 1 the places are (8,1), (8,2), (7,1).
    int c = colonna - 1;
    int r = riga;
    for (int n = 0; n < numero; ++n) {
        if (c >= 2) {
            --r;
            if (r > 0)
                c = 1;
        } else if (r > 0) {
            ++c;
        }
        bool nuova = false;
        // Reached after row 1, column 2, and also at once when the starting row is 0 or less; the
        // label is then marked as the first of a new sheet.
        if (r <= 0) {
            nuova = true;
            r = RigheCoda;
            c = 1;
        }
        posti.append({nuova, r, c});
    }
    return posti;
}

// Column 2 starts at 110 mm, and row 8 at 4 + 7 * 36 = 256 mm.
double XCoda(int colonna) { return 5 + (colonna - 1) * 105.0; }
double YCoda(int riga) { return 4 + (riga - 1) * 36.0; }

void StampaEtichettaIndirizzo(Contesto& ctx, Stampante& s, int riga, int colonna, const QString& nome)
{
    db::Cursore k(ctx.Db(), QStringLiteral("SELECT RagioneSociale1, RagioneSociale2, Indirizzo, Indirizzo2, cap, Citta, Provincia"
                                           " FROM CliFor WHERE NomeAbituale = ?"));
    k.Esegui({nome});
    if (!k.Successiva())
        return;
    // The fields are taken by position, so the SELECT must keep the order of Indirizzo's members.
    const Indirizzo a{k.Testo(0), k.Testo(1), k.Testo(2), k.Testo(3), k.Testo(4), k.Testo(5), k.Testo(6)};
    k.Chiudi();
    // The text starts 10 mm in and 5 mm down from the label's corner.
    StampaEtichettaFoglio(s, a, XCoda(colonna) + 10, YCoda(riga) + 5);
}

void StampaCoda(Contesto& ctx, Stampante& s, const QStringList& nomi, int riga, int colonna)
{
    s.ImpostaCarattere({QStringLiteral("Courier New"), 11, false, false});
    // The places are fixed beforehand, one per name, so a name that is no longer found still uses
    // up its place and the labels after it do not move.
    const QList<Posto> posti = PostiCoda(riga, colonna, int(nomi.size()));
    for (int n = 0; n < nomi.size(); ++n) {
        if (posti.at(n).nuovaPagina)
            s.NuovaPagina();
        StampaEtichettaIndirizzo(ctx, s, posti.at(n).riga, posti.at(n).colonna, nomi.at(n));
    }
}

}  // namespace Etichette
