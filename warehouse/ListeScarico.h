#pragma once
// The barcode unloading lists that another program writes into Movim.mdb of the firm folder:
// the lists, newest first, and the rows of one list in their order. The file belongs to that
// program: it is only read, so the same list can be read again.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ArchivioJet.h"
#include "platform/Decimale.h"

class Contesto;

namespace ListeScarico {

struct Lista {
    qint32 idLista = 0;
    QDateTime data;  // invalid when the list has none
    QString descrizione;
};

struct RigaLista {
    QString barcode;
    decimale::Numero quantita;  // the scanned single-precision number with its 7 significant digits (0.3, not 0.30000001)
};

// Shown when the file is missing or cannot be read.
QString TestoArchivioIlleggibile();
// Movim.mdb of the firm folder (of the current folder when the context has none).
QString File(const Contesto& c);

// How the file is opened; tests put a fake source. An empty function restores the file reader.
using Apertura = std::function<std::unique_ptr<ArchivioJet::Archivio>(const QString& file)>;
Apertura ImpostaApertura(Apertura a);
// Null when the file is missing or is not a Jet database.
std::unique_ptr<ArchivioJet::Archivio> Apri(const Contesto& c);

// Newest first (lists without a date last); nothing when TestataListe cannot be read.
std::optional<QList<Lista>> Liste(ArchivioJet::Archivio& a);
// The rows of one list by NumeroRiga; nothing when RigheListe cannot be read.
std::optional<QList<RigaLista>> Righe(ArchivioJet::Archivio& a, qint32 idLista);

// The file opened, read and closed again.
std::optional<QList<Lista>> LeggiListe(const Contesto& c);
std::optional<QList<RigaLista>> LeggiRighe(const Contesto& c, qint32 idLista);

// "dd/mm/yyyy hh:mm", empty for a list without a date.
QString TestoData(const QDateTime& data);

}  // namespace ListeScarico
