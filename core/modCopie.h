#pragma once
// Backup, verify and restore of the firm database. The backup is a gzip image of a consistent
// snapshot ("Brevix.mdc"), cut into volumes "Brevix.001", "Brevix.002", ... in the backup
// folder, the last one marked by an empty "ULTIMO" beside it; verify and restore also take the
// whole image as one "Brevix.mdc" in that folder.
//
// The image: one gzip member (RFC 1952) whose header comment names the firm and the day, and
// whose extra field (subfield "BX") holds the snapshot's length as 8 bytes little endian
// followed by the firm's name in UTF-8: the gzip trailer keeps the length only modulo 2^32.

#include <QDate>
#include <QString>
#include <functional>

#include "core/Record.h"

class Contesto;

namespace modCopie {

constexpr qint64 MassimoVolume = 100000000;
constexpr qint64 RiservaVolume = 10240;
constexpr qint64 BloccoVolume = 2048;

// How many bytes of the image the next volume takes, given what is left and the free space
// of the medium: the capacity (free space, at most MassimoVolume, less RiservaVolume) rounded
// up to whole blocks; 0 when there is no room.
qint64 ByteVolume(qint64 restanti, qint64 libero);
QString NomeVolume(const QString& cartella, int numero);

// What a run needs of the window: its boxes, its status line, its progress, and the free
// space of a folder's disk, the medium's or the firm's (a test gives its own).
class Dialogo {
public:
    virtual ~Dialogo() = default;
    // An OK/Annulla box; true for OK.
    virtual bool Prosegui(const QString& testo) = 0;
    // A Yes/No question, No the default; true for Yes.
    virtual bool Chiedi(const QString& domanda) = 0;
    virtual void Stato(const QString& testo) { Q_UNUSED(testo) }
    virtual void Avanzamento(int percento) { Q_UNUSED(percento) }
    virtual qint64 SpazioLibero(const QString& cartella);
};

// The backup folder the option names: empty for a drive letter ("A", "A:"), the old
// default, which names no folder here.
QString CartellaImpostata(const QString& opzione);

// The backup folder as set in the options: empty when it can be used, else why not.
QString ControllaCartella(const QString& cartella, const QString& cartellaDitta);

// The firm's folder of a context (its database file: modDatabase::NomeFileDatabase).
QString CartellaDitta(const Contesto& c);

struct EsitoCopie {
    Esiti esiti;         // messages (refusals) and notices in the order they came
    bool riuscita = false;
};

// The backup into `cartella`; the last-backup date is stored and saved with the options once
// the copies are made and their verification (when asked) passed or was cancelled.
EsitoCopie EseguiCopie(Contesto& c, Dialogo& d, const QString& cartella, bool verifica);

// Verify: the single image in `cartella` when there is one, else the volumes.
EsitoCopie Verifica(Contesto& c, Dialogo& d, const QString& cartella);

// What runs killed midway left in the firm's folder (the snapshots "BXcopia.*", the backup's
// images "BXimmagine.*", the restore's "Brevix.mdc" (once also the backup's), "BXTMP.mdb" with
// its lock file and journal; regular files only, never the firm), removed
// when no other connection, here or elsewhere, has the firm open: a run going on elsewhere
// keeps its files. The backup, verify, restore and maintenance call it first.
void TogliAvanzi(Contesto& c);

// The firm's name as the two lines of its data, "NON DETERMINATA" and an empty second line when
// it cannot be read. Through the open connection, or a read-only one without the opening's
// checks, so that a firm that does not open can still be restored.
struct NomeDitta {
    QString riga1;
    QString riga2;
};
NomeDitta LeggiDittaInUso(Contesto& c);

struct EsitoRipristino {
    Esiti esiti;
    bool sostituito = false;
    // The restored file is of an earlier version whose structure the opening cannot complete.
    bool daAggiornare = false;
};

// Restore from `cartella` while the firm is closed: the image is rebuilt in the firm's folder,
// decompressed to "BXTMP.mdb", checked, and put in place of the database in one rename under
// the exclusive lock; on any failure the database is left as it was. A firm file that was not
// there gets the mode of a firm made from the template.
EsitoRipristino Ripristina(Contesto& c, Dialogo& d, const QString& cartella, const NomeDitta& inUso);

}  // namespace modCopie
