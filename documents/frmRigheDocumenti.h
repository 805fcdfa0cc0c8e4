#pragma once
// The rows editor of every document kind, opened modally by the header windows over the
// document's rows. It works on a copy of the rows and hands them back when it closes (after
// the VAT codes of the priced rows have been checked), with the extended-description choice.

#include <QDialog>

#include "core/Codici.h"
#include "documents/TerminaliBarcode.h"
#include "documents/modRigheDocumento.h"

class Contesto;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace griglie { class GrigliaRegistrazione; }
class ModelloRigheDocumento;

// What the header window hands to the rows editor.
struct ArgomentiRigheDocumenti {
    bool descrizioneEstesa = false;  // rows shown without the code column
    ::Moneta moneta = ::Moneta::Euro;
    ::TipoDocumento tipo = ::TipoDocumento::Preventivo;
    bool prezziIvati = false;
    qint32 idCliFor = 0;             // the client, or the supplier of a supplier order
    bool prezziTotali = false;       // invoices only: the row amount is typed
};

class frmRigheDocumenti : public QDialog {
    Q_OBJECT
public:
    frmRigheDocumenti(Contesto& ctx, const ArgomentiRigheDocumenti& argomenti, VociDocumento& voci, QWidget* genitore = nullptr);
    // Opened by name: the arguments are popped from the parameter stack (extended description,
    // currency code, kind code, VAT-inclusive prices, party and, for invoices, total prices) and
    // the rows are the window's own; closing pushes the extended-description choice.
    explicit frmRigheDocumenti(QWidget* genitore = nullptr);
    ~frmRigheDocumenti() override;

    // The extended-description choice as the window leaves it.
    bool descrizioneEstesa() const;
    // The rows being edited (the caller's are replaced by them on closing).
    const VociDocumento& Righe() const { return m_righe; }
    ModelloRigheDocumento& Modello() const { return *m_modello; }

    griglie::GrigliaRegistrazione* TDBGrid1;
    QCheckBox* chkUltimoPrezzoMovimenti;
    QCheckBox* chkUltimoPrezzoFatture;
    QCheckBox* chkACapo;
    QCheckBox* chkDescrizioneEstesa;
    QGroupBox* fraRicerca;
    QRadioButton* optDescrizione;
    QRadioButton* optBarcode;
    QRadioButton* optFamiglia;
    QRadioButton* optCodice;
    QPushButton* cmdTotale;
    QPushButton* cmdBarcode;
    QPushButton* cmdModificaArticolo;
    QPushButton* cmdConai;
    QPushButton* cmdCopia;
    QPushButton* cmdEliminaRiga;
    QPushButton* cmdAggiungiRiga;
    QPushButton* cmdHelp;
    QPushButton* cmdChiudi;
    QMenu* mnuCopia;
    QMenu* mnuBarcode;

    void cmdTotale_Click();
    void cmdConai_Click();
    void cmdAggiungiRiga_Click();
    void cmdEliminaRiga_Click();
    void cmdModificaArticolo_Click();
    void CopiaRigheDocumento(::TipoDocumento tipo);
    void InserisciRigaPercentuale();
    // "Leggi lista di scarico": the rows of the list chosen from Movim.mdb, in their order.
    void LeggiListaScarico();
    // Appends the readings of barcode terminal A (menu) or B (F12).
    void LeggiTerminale(TerminaliBarcode::Terminale t);
    // The margin over the articles' net cost, shown as Copia's tip.
    void MostraMargine();

protected:
    void done(int risultato) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void DescrizioneEstesa(bool estesa);
    void CodiceAccettato(int riga);
    void ContinuaDescrizione(int riga, const QString& resto);
    void AggiornaModificaArticolo();
    void FuocoGriglia();

    // First: the rows of a window opened by name, bound before the others are made.
    VociDocumento m_proprie;
    bool m_daPila = false;
    Contesto& m_ctx;
    ArgomentiRigheDocumenti m_argomenti;
    VociDocumento& m_voci;
    VociDocumento m_righe;
    ModelloRigheDocumento* m_modello = nullptr;
    bool m_caricamento = true;
};
