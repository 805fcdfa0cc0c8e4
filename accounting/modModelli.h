#pragma once
// Entry templates (ModelliTestata with its rows in ModelliRighe): which accounts the journal
// rows of a kind of registration use, on which side, and which amount of the registration each
// row takes. Templates with a VAT type serve the entries with VAT and the invoices; templates of
// type "N" the entries without VAT and the payments.

#include <QList>
#include <QString>
#include <optional>

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

struct TestataModello {
    qint32 idModello = 0;
    QString Descrizione;              // unique
    QString TipoIVA;                  // "A" purchases, "V" sales, "C" takings, "N" no VAT
    std::optional<qint32> idTabIVA;   // VAT code proposed
    QString Scadenze;                 // "S": registrations of the template have due dates
    QString NotaAccredito;            // "S": they are credit notes
    bool Trovato = false;             // the last read found the template
};

struct RigaModello {
    qint32 idRiga = -1;     // the stored row; -1 for one added in memory
    qint32 idModello = -1;
    QString idConto;        // account of the journal row
    QString Tipo;           // "IMP" taxable amount, "IVA" tax, "TOT" total, "NO" no amount
    QString DareAvere;      // "D" debit, otherwise credit ("A")
};

namespace modModelli {

// Reads testata.idModello: found, the fields and Trovato true; not found, only Trovato false.
void LeggiModello(db::Connessione& c, TestataModello& testata);
// The rows of a template in their order.
QList<RigaModello> LeggiRigheModello(db::Connessione& c, qint32 idModello);
// Makes the stored rows of the template equal to the list, rewritten in place in their order.
void SalvaRigheModello(modErroriCondivisione::Scrittura& s, qint32 idModello, const QList<RigaModello>& righe);
// Deletes a template with its rows. A template used by a registration or an article is
// refused by the database (3200) and nothing is deleted.
void EliminaModello(modErroriCondivisione::Scrittura& s, qint32 idModello);

// The refusals of a template damaged in the archive: a VAT type other than "A", "V", "C"
// where one is needed, a row type other than "IMP", "IVA", "TOT", "NO".
QString TestoTipoIVANonValido(const QString& descrizione, const QString& tipo);
QString TestoTipoRigaNonValido(const QString& tipo);

// A new, empty row.
RigaModello InizializzaRigaModello();
// Appends an empty row; returns its position counted from 0.
int AggiungiRigaModello(QList<RigaModello>& righe);
// Drops the trailing rows without an account and returns the count left.
int ContaRigheModello(QList<RigaModello>& righe);

}  // namespace modModelli
