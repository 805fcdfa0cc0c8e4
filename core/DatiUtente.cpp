/*
 * Loads, saves, measures and prints the firm's letterhead, and prints the closing rich-text files.
 * StampaDatiUtente reads the settings row afresh at each call and prints either the text or the
 * picture; the picture's size comes from DimensioniStampa, which needs PixelImmagine when a
 * resolution is set. An unusable picture is skipped silently while printing, so ControlliImmagine
 * exists to put the reasons into words. StampaFileRTF does not use the stored letterhead and
 * reports unusable files through the caller's Esiti.
 */
#include "core/DatiUtente.h"

#include <QFile>
#include <QFileInfo>

#include "core/Contesto.h"
#include "core/Record.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

namespace modDatiUtente {

DatiUtente Leggi(db::Connessione& c)
{
    DatiUtente d;
    const QList<QVariantList> r = c.Righe(QStringLiteral("SELECT DatiDittaRTF, NomeBitmapLogo, DPIBitmapLogo, LarghezzaBitmapLogo, "
                                                         "AltezzaBimapLogo FROM KZER00 LIMIT 1"));
    // Without a settings row the defaults remain: no text, no picture name and sizes of 0.
    if (r.isEmpty())
        return d;
    d.TestoRtf = r[0][0].toString();
    d.NomeImmagine = r[0][1].toString();
    d.Dpi = r[0][2].toInt();
    d.Larghezza = r[0][3].toInt();
    d.Altezza = r[0][4].toInt();
    return d;
}

void Scrivi(db::Connessione& c, const DatiUtente& d)
{
    // There is no WHERE because KZER00 is treated as a single settings row, which must already
    // exist: an UPDATE adds none. An empty picture name is stored as Null and comes back from
    // Leggi as empty text.
    c.Esegui(QStringLiteral("UPDATE KZER00 SET DatiDittaRTF = ?, NomeBitmapLogo = ?, DPIBitmapLogo = ?, LarghezzaBitmapLogo = ?, "
                            "AltezzaBimapLogo = ?"),
             {d.TestoRtf, d.NomeImmagine.isEmpty() ? QVariant() : QVariant(d.NomeImmagine), d.Dpi, d.Larghezza, d.Altezza});
}

namespace {

// Reads n bytes with the most significant first: 01 2C gives 300. The quint8 cast keeps bytes from
// 0x80 up from being sign-extended into the higher bits. The caller checks that i + n lies within
// the data.
quint32 Be(const QByteArray& b, int i, int n)
{
    quint32 v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | quint8(b[i + k]);
    return v;
}

// The same with the least significant byte first, hence the loop from the end: 2C 01 gives 300.
quint32 Le(const QByteArray& b, int i, int n)
{
    quint32 v = 0;
    for (int k = n - 1; k >= 0; --k) v = (v << 8) | quint8(b[i + k]);
    return v;
}

}  // namespace

// The format is recognised from the leading bytes, not from the file extension, and only the
// header is examined: no picture is decoded.
std::optional<QSize> PixelImmagine(const QString& file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The first 64 KiB are enough for the fixed headers; a JPEG whose frame header lies further on
    // gives no size.
    const QByteArray b = f.read(64 * 1024);
    // After the 8 signature bytes come the length and name of the first chunk, so width and height
    // sit at 16 and 20 and 24 bytes are required.
    if (b.startsWith("\x89PNG\r\n\x1a\n") && b.size() >= 24)
        return QSize(int(Be(b, 16, 4)), int(Be(b, 20, 4)));
    if ((b.startsWith("GIF87a") || b.startsWith("GIF89a")) && b.size() >= 10)
        return QSize(int(Le(b, 6, 2)), int(Le(b, 8, 2)));
    // A BMP stored from the top row down has a negative height, so the value is read as signed and
    // its sign dropped.
    if (b.startsWith("BM") && b.size() >= 26)
        return QSize(int(qint32(Le(b, 18, 4))), std::abs(int(qint32(Le(b, 22, 4)))));
    if (b.startsWith("\xff\xd8")) {
        int i = 2;
        // The bound keeps the furthest byte read below, at i + 8, inside the buffer.
        while (i + 9 < b.size()) {
            if (quint8(b[i]) != 0xff) {
                ++i;
                continue;
            }
            const quint8 m = quint8(b[i + 1]);
            // Markers C0 to CF open a frame and carry its size, except C4, C8 and CC, which have
            // other uses. Height comes before width in the segment.
            if (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc)
                return QSize(int(Be(b, i + 7, 2)), int(Be(b, i + 5, 2)));
            // The segment length counts its own two bytes but not the two of the marker: a length
            // of 16 moves i on by 18.
            i += 2 + int(Be(b, i + 2, 2));
        }
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>> DimensioniStampa(const DatiUtente& d)
{
    if (d.NomeImmagine.trimmed().isEmpty() || !QFileInfo(d.NomeImmagine).isFile())
        return std::nullopt;
    // Pixels divided by dots per inch give inches, and 25.4 turns them into millimetres: 600
    // pixels at 300 DPI print 50.8 mm wide. With a resolution set, the typed sizes are ignored
    // even if the file cannot be measured.
    if (d.Dpi > 0) {
        const auto pixel = PixelImmagine(d.NomeImmagine);
        if (!pixel)
            return std::nullopt;
        return std::pair{pixel->width() * 25.4 / d.Dpi, pixel->height() * 25.4 / d.Dpi};
    }
    if (d.Larghezza <= 0 || d.Altezza <= 0)
        return std::nullopt;
    return std::pair{double(d.Larghezza), double(d.Altezza)};
}

// The file's contents are not read here, so an existing file in an unsupported format adds no
// message.
QStringList ControlliImmagine(const DatiUtente& d)
{
    QStringList m;
    if (d.NomeImmagine.trimmed().isEmpty())
        m << QStringLiteral("Nome file immagine mancante");
    else if (!QFileInfo(d.NomeImmagine).isFile())
        m << QStringLiteral("File immagine non trovato");
    if (d.Dpi <= 0 && d.Larghezza <= 0)
        m << QStringLiteral("Larghezza immagine mancante");
    if (d.Dpi <= 0 && d.Altezza <= 0)
        m << QStringLiteral("Altezza immagine mancante");
    return m;
}

void StampaDatiUtente(Contesto& ctx, Stampante& s, double x, double y)
{
    const DatiUtente d = Leggi(ctx.Db());
    if (ctx.Opzioni.TipoIntestazioneDocumenti == 1) {
        // The print position is put back after the text, so that the caller goes on from where it
        // was.
        const double px = s.X(), py = s.Y();
        TestoRtf::Stampa(s, TestoRtf::Leggi(d.TestoRtf), x, y);
        s.ImpostaX(px);
        s.ImpostaY(py);
        return;
    }
    if (const auto dim = DimensioniStampa(d))
        s.Immagine(d.NomeImmagine, x, y, dim->first, dim->second);
}

void StampaFileRTF(Stampante& s, Esiti& avvisi, const QString& file, double x, double y)
{
    if (file.trimmed().isEmpty())
        return;
    const QFileInfo info(file);
    // A link whose target is gone counts as not existing, so isSymLink is asked too: such a link
    // goes on to the refusal below instead of being passed over as a missing file.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile f(file);
    if (info.isSymLink() || !info.isFile() || info.size() > MassimoFileTesto || !f.open(QIODevice::ReadOnly)) {
        avvisi.Rifiuta(QStringLiteral("File di testo finale non utilizzabile: ") + info.fileName());
        return;
    }
    // One byte more than the limit is requested, so that a file that grew after the size check is
    // refused rather than printed cut short.
    const QByteArray dati = f.read(MassimoFileTesto + 1);
    if (dati.size() > MassimoFileTesto) {
        avvisi.Rifiuta(QStringLiteral("File di testo finale non utilizzabile: ") + info.fileName());
        return;
    }
    // RTF is 7-bit text; anything beyond is read as Latin-1, as the format's code page would.
    TestoRtf::Stampa(s, TestoRtf::Leggi(QString::fromLatin1(dati)), x, y);
}

}  // namespace modDatiUtente
