/*
 * Reads the lists and their rows from the Jet archive of the firm folder. LeggiListe and
 * LeggiRighe each open the archive through Apri, hand it to Liste or Righe, and let it go when
 * they return. Table cells arrive as text, so the helpers turn them into integers, dates and
 * decimals, and sorting is done here in memory. A table that cannot be read gives no value, while
 * a readable table without matching rows gives an empty list.
 */
#include "warehouse/ListeScarico.h"

#include <QDir>
#include <algorithm>

#include "core/Contesto.h"

namespace ListeScarico {

namespace {

// The one replaceable opener of the whole program, empty at first. Apri looks at it on each call,
// so a change made by ImpostaApertura holds from the next opening on.
Apertura& AperturaProva()
{
    static Apertura a;
    return a;
}

// Spaces around the number are accepted. Empty text, other text or a number outside 32 bits gives
// no value, not 0.
std::optional<qint32> Intero(const QString& testo)
{
    bool ok = false;
    const qint32 n = testo.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// The writer's column is a single: what it holds is the float nearest to what was scanned, so
// 7 significant digits give the scanned number back.
decimale::Numero Quantita(const QString& testo)
{
    QString t = testo.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const float f = t.toFloat(&ok);
    if (!ok)
        return {};
    // Text 0,3 becomes the float 0.300000012, is written back with 7 digits as 0.3, and so reaches
    // the decimal number without the float's tail.
    const double scandita = QString::number(double(f), 'g', 7).toDouble();
    return decimale::DaReale(scandita).value_or(decimale::Numero());
}

}  // namespace

QString TestoArchivioIlleggibile()
{
    return QStringLiteral("Impossibile leggere l'archivio delle liste di scarico Movim.mdb");
}

QString File(const Contesto& c)
{
    return QDir(c.CartellaDitta.isEmpty() ? QDir::currentPath() : c.CartellaDitta).filePath(QStringLiteral("Movim.mdb"));
}

// Hands back the previous opener, so a caller can put it back afterwards.
Apertura ImpostaApertura(Apertura a) { return std::exchange(AperturaProva(), std::move(a)); }

std::unique_ptr<ArchivioJet::Archivio> Apri(const Contesto& c)
{
    const QString file = File(c);
    return AperturaProva() ? AperturaProva()(file) : ArchivioJet::Apri(file);
}

std::optional<QList<Lista>> Liste(ArchivioJet::Archivio& a)
{
    const auto righe = a.Tabella(QStringLiteral("TestataListe"), {QStringLiteral("idLista"), QStringLiteral("Data"),
                                                                   QStringLiteral("Descrizione")});
    if (!righe)
        return std::nullopt;
    QList<Lista> liste;
    for (const QStringList& r : *righe) {
        // A list without an identifier cannot be asked for by its rows.
        const auto id = Intero(r.at(0));
        if (!id)
            continue;
        liste << Lista{*id, QDateTime::fromString(r.at(1), QStringLiteral("yyyy-MM-dd hh:mm:ss")), r.at(2)};
    }
    // Validity is compared before the dates, so a dated list precedes an undated one. The stable
    // sort keeps lists with equal dates in table order.
    std::stable_sort(liste.begin(), liste.end(), [](const Lista& x, const Lista& y) {
        if (x.data.isValid() != y.data.isValid())
            return x.data.isValid();
        return x.data > y.data;
    });
    return liste;
}

std::optional<QList<RigaLista>> Righe(ArchivioJet::Archivio& a, qint32 idLista)
{
    const auto righe = a.Tabella(QStringLiteral("RigheListe"), {QStringLiteral("idLista"), QStringLiteral("NumeroRiga"),
                                                                 QStringLiteral("Barcode"), QStringLiteral("quantita")});
    if (!righe)
        return std::nullopt;
    QList<std::pair<qint32, RigaLista>> scelte;
    for (const QStringList& r : *righe) {
        // An identifier that cannot be read is an empty optional, which differs from any number,
        // so its row is skipped too.
        if (Intero(r.at(0)) != idLista)
            continue;
        // A row number that cannot be read counts as 0 and sorts ahead of rows numbered from 1.
        scelte.append({Intero(r.at(1)).value_or(0), RigaLista{r.at(2), Quantita(r.at(3))}});
    }
    std::stable_sort(scelte.begin(), scelte.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    QList<RigaLista> lista;
    lista.reserve(scelte.size());
    for (auto& s : scelte)
        lista << std::move(s.second);
    return lista;
}

std::optional<QList<Lista>> LeggiListe(const Contesto& c)
{
    const auto a = Apri(c);
    if (!a)
        return std::nullopt;
    return Liste(*a);
}

std::optional<QList<RigaLista>> LeggiRighe(const Contesto& c, qint32 idLista)
{
    const auto a = Apri(c);
    if (!a)
        return std::nullopt;
    return Righe(*a, idLista);
}

QString TestoData(const QDateTime& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
}

}  // namespace ListeScarico
