#pragma once
// The edit window of an article: its Magazzino row, its supplier links in a grid and its four
// price bands. Opened by the warehouse browse window (actions 1 add and 2 change, over the
// browse window's rows) or by another window (4 add, 5 change one article, whose code is
// pushed before the action). On closing after action 5 it pushes the article's code (the new
// one after a saved change of code).

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "core/ui/FinestraRecord.h"
#include "warehouse/Articolo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace griglie {
class GrigliaRegistrazione;
template <class T>
class ModelloRighe;
}  // namespace griglie

class frmEditMagazz : public FinestraRecord<Articolo> {
    Q_OBJECT

public:
    // Pops the action; for 5 the code under it. The browse window opens 1 and 2 and gives the
    // article (Apri) and its moves itself.
    explicit frmEditMagazz(QWidget* genitore = nullptr);

    void cmdOk_Click() { cmdOK_Click(); }
    void cmdCalcolaPrezzoDistinta_Click();
    // The band prices from the hidden mark-ups and the reference purchase cost.
    void AggiornaPrezzi();
    // The reference purchase cost of the grid's rows and the list cost box.
    decimale::Numero CalcolaPrezzoAcqRiferimento() const;
    // A band price typed (leaving the box): the band's mark-up or discount from it; false when
    // refused (the focus goes back to the price).
    bool PrezzoDigitato(int fascia);
    // A visible mark-up typed: the band's price from it.
    void RicaricoDigitato(int fascia);
    // The supplier links as the grid holds them now.
    const QList<RigaFornitoreArticolo>& Fornitori() const { return m_righe; }

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;
    QLineEdit* txtUM;
    QLineEdit* txtFam;
    QLineEdit* txtBarcode;
    QLineEdit* txtCollocazione;
    QLineEdit* txtPrezzo;
    QComboBox* cmbIva;
    QComboBox* cmbProduttori;
    QLineEdit* txtScMin;
    QLineEdit* txtQMinRiord;
    QLineEdit* txtQConf;
    QLineEdit* txtQImpegnata;
    QLabel* lblQImpegnata;
    QPlainTextEdit* txtNote;
    QCheckBox* chkNote2Descr;
    QLineEdit* txtProvvigione;
    std::array<QLineEdit*, 4> txtVisRicar;
    std::array<QLineEdit*, 4> txtPrVend;
    std::array<QLineEdit*, 4> txtRicar;  // hidden
    std::array<QLabel*, 4> lblRicSc;
    griglie::GrigliaRegistrazione* grdFornitori;
    QPushButton* cmdOk;  // the base's OK under this window's name
    QPushButton* cmdCalcolaPrezzoDistinta;
    QPushButton* cmdCR;

    // Grid columns, in the order of the grid's column table; each row's supplier id is kept
    // with the links, not in the grid.
    enum Colonna { ColFornitore, ColPref, ColSc1, ColSc2, ColSc3, ColNetto, ColCodPForn, ColUltimoCarico, NumeroColonne };

protected:
    Articolo Nuovo() override { return Articolo::Nuovo(); }
    void Mostra() override;
    int ErroreParticolare(const db::ErroreDb& e) override;
    void DopoScrittura(const Scritto& scritto) override;
    void ConfermaDigitazione() override;
    bool Salva() override;
    QWidget* PrimoControllo() override { return txtCodice; }
    void AllaChiusura() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    // AggiornaPrezzi, the refusal of a band's price, if any, returned instead of shown.
    QString RicalcolaPrezzi();
    // Binds the controls to the article's fields.
    void Lega();
    void Modificato();
    void CreaGriglia();
    void MostraGriglia();
    // The supplier typed in a row looked up; false when none was chosen.
    bool ControllaFornitore(int riga, QString& testo);
    // What a value stored in the grid changes in the row, the other rows and the bands.
    void ColonnaFornitoreAggiornata(int riga, int colonna);
    void IngrandisciNote(bool ingrandite);
    decimale::Numero ListinoDigitato() const;
    void ImpostaRicarico(int fascia, const decimale::Numero& valore);

    bool m_noteIngrandite = false;
    QList<RigaFornitoreArticolo> m_righe;
    griglie::ModelloRighe<RigaFornitoreArticolo>* m_fornitori = nullptr;
    std::optional<std::pair<qint32, QString>> m_fornitoreScelto;  // id and usual name of the supplier just looked up
    std::array<decimale::Numero, 4> m_ricar{};  // the hidden mark-ups at full precision
    bool m_prezzoRifiutato = false;  // a band price refused on leaving its box since the last OK
    QString m_testoEntrata;  // a band price's or visible mark-up's text when it got the focus
};
