#pragma once
// Printing a commercial document from its print layout rows (StampaPersonalizzata): the
// renderer of a kind turns each datum into an item placed by the layout row of its ordinal,
// then the page engine prints the pages: company block, drawn outline or form picture, the
// items of every page, the rows with "Segue -->" page breaks, the items of the last page, the
// invoice's fixed lines, the final notes.
//
// Set 1 is the pre-printed form, set 2 the plain paper with the boxes the program draws. Items
// are built completely before the job starts, so a layout fault abandons a print that has not
// drawn anything.

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/modOpzioni.h"
#include "core/modTesto.h"

class Contesto;
class Esiti;
class Stampante;
namespace db { class Connessione; }

namespace StampaModuli {

// What a renderer tells its caller: the printed mark is set only for a printed copy.
enum class EsitoStampa { Stampato, Abbandonato };

struct ElementoStampa {
    qint16 X = 0;
    qint16 Y = 0;
    QString Testo;
    bool Grassetto = false;
};

// One document row ready to print: the columns in use, in layout order (item k is the k-th
// column in use).
struct RigaStampa {
    static constexpr int MaxElementi = 16;
    std::array<ElementoStampa, MaxElementi> Elementi;
    int Conta = 0;
};

// One rows column of the chosen set.
struct ColonnaModulo {
    QString Descrizione;
    qint16 X = 0;
    qint16 Y = 0;
    bool InUso = false;
    qint16 Lung = 0;
};

// One header or footer layout row of the chosen set.
struct RigaTracciato {
    int NumeroOrdine = 0;
    QString Descrizione;
    double X = 0;
    double Y = 0;
    bool InUso = false;
    bool OgniPagina = false;  // InizioFine "I"
    int Lung = 0;
};

// The layout of one kind in one set: its data rows, its rows columns and its rows band
// (millimetres below the top margin; the set-2 bottom already shortened).
struct Tracciato {
    QString Tipo;
    bool Riquadri = false;
    QList<RigaTracciato> Dati;
    QList<ColonnaModulo> Colonne;
    int InizioRighe = 0;
    int FineRighe = 0;
};
// Reads the layout of `tipo` ("F_", "FA", ...) for the set.
Tracciato LeggiTracciato(db::Connessione& c, const QString& tipo, bool riquadri, int accorciare);

// A layout row out of its place (or missing): the print is abandoned and nothing is printed.
class DatoModuloErrato : public std::runtime_error {
public:
    DatoModuloErrato(const QString& testo) : std::runtime_error(testo.toStdString()), Testo(testo) {}
    QString Testo;
};
// The message shown for a layout row found where the datum `ordinale` of `tipo` was expected.
QString TestoDatoModuloErrato(const QString& descrizione, const QString& tipo, int ordinale);
// A layout row placed beyond what the printing surface holds (more than 32767 mm either way,
// margins included): the print is abandoned with this text and the document is not marked.
QString TestoPosizioneErrata(const QString& descrizione, const QString& tipo);
// A letter after the number longer than two characters: the print is abandoned with this text,
// shown as an internal error is shown.
inline const QString TestoLetteraTroppoLunga = QStringLiteral("Errore interno: Parametro LetteraFinale troppo lungo");

// Text cut to `lung` characters when above 0.
QString TroncaTesto(const QString& testo, int lung);

// The three item lists of one document, built datum by datum in ordinal order from the kind's
// layout. The page-number item is remembered where it goes.
class ComposizioneModulo {
public:
    ComposizioneModulo(const Tracciato& tracciato, int margineSinistro, int margineSuperiore, int accorciare);

    // Each datum takes the next layout row, which must carry `ordinale`.
    void AggiungiDatoTesto(const QString& testo, int ordinale, bool grassetto, bool senzaTaglio = false,
                           bool forzaInUso = false, double offsetY2 = 0, double offsetX = 0);
    // An amount right-aligned in the row's width, never cut: without thousands separators when
    // they do not fit, past the width when it is still wider; nothing with a width of 0.
    void AggiungiDatoImporto(const modTesto::ValoreNumero& importo, int ordinale, bool grassetto, const QString& moneta,
                             bool forzaInUso, bool biancoSeZero);
    void AggiungiDatoNumero(const QString& numero, int ordinale, bool grassetto, const QString& letteraFinale = {},
                            const QString& prefisso = {});
    // The page-number datum ("0", replaced on every page).
    void AggiungiNumeroPagina(int ordinale);
    // An amount the layout has no row of its own for, placed across as row `colonna` (its X
    // and width) and down as row `riga` (its Y and page): nothing unless both are in use. The
    // next layout row is not taken.
    void AggiungiImportoTra(const modTesto::ValoreNumero& importo, int colonna, int riga, bool grassetto, const QString& moneta,
                            bool biancoSeZero);
    // The datum's layout row is read and checked but nothing is added (a datum this print
    // leaves out).
    void SaltaDato(int ordinale);
    // The next layout row is passed over without checking its ordinal (a datum an option
    // leaves out: the layout still holds its row).
    void PassaOltre();
    // The layout row the next datum takes; null at the end of the layout.
    const RigaTracciato* Corrente() const;
    const Tracciato& Layout() const { return m_tracciato; }

    // The row columns.
    void AggiungiColonnaTesto(RigaStampa& riga, const QString& testo, const ColonnaModulo& colonna) const;
    void AggiungiColonnaAllineata(RigaStampa& riga, const QString& testo, const ColonnaModulo& colonna) const;
    void AggiungiColonnaNumero(RigaStampa& riga, double valore, const ColonnaModulo& colonna) const;

    void ImpostaGrassettoTestata();
    void ImpostaGrassettoRighe();

    QList<ElementoStampa> OgniPagina;
    QList<ElementoStampa> UltimaPagina;
    QList<RigaStampa> Righe;
    // Index in OgniPagina, or 1000 + index in UltimaPagina, or -1 (0-based indexes).
    int NumeroPagina = -1;

private:
    const RigaTracciato& Prossimo(int ordinale);
    void Aggiungi(const RigaTracciato& r, const QString& testo, bool grassetto);
    qint16 ColonnaX(const ColonnaModulo& colonna) const;

    Tracciato m_tracciato;
    int m_sinistro, m_superiore, m_accorciare;
    int m_prossimo = 0;
};

// The order in which a list prints: by Y, then X, then as added.
QList<int> OrdineDiStampa(const QList<ElementoStampa>& elementi);

// What the page engine needs beyond the lists.
struct PagineModulo {
    int InizioRighe = 0;  // absolute (band + top margin)
    int FineRighe = 0;
    QString Tipo;         // kind code: final notes, fixed lines, outline
    bool Riquadri = false;
    // Draws the company block and the outline or form picture of one page (may be empty).
    std::function<void(Stampante&)> DisegnaPagina;
    int ColonnaSegue = 4;  // 1-based item whose X places "Segue -->"
    bool Pagato = false;   // invoices: every due date paid
    NoteFinaliDocumento Note;
    bool StampaNote = false;
    int NoteSinistro = 0;
    int NoteSuperiore = 0;
};

// Prints the pages on the surface and ends the job (or drops it when abandoned: a font the
// printer refuses, a printer error with "Impossibile stampare" added to `avvisi`).
EsitoStampa StampaDocumentoModulo(Contesto& ctx, Stampante& s, Esiti& avvisi, const ComposizioneModulo& m, const PagineModulo& p);

// The scanned form of style 1 for a kind ("F_", "B_", "FA"), placed by the kind's picture
// margins; nothing when it is not enabled or not usable ("File immagine non trovato" added to
// `avvisi` for a missing file).
struct ImmagineModulo {
    QString File;
    double X = 0, Y = 0, Larghezza = 0, Altezza = 0;
};
std::optional<ImmagineModulo> LeggiImmagineModulo(Contesto& ctx, Esiti& avvisi, const QString& tipo);

// The final notes at (sinistro + their left margin, superiore + their top margin).
void StampaNoteFinali(Stampante& s, const NoteFinaliDocumento& note, double sinistro, double superiore);

}  // namespace StampaModuli
