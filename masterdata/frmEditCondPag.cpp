/*
 * Edits one payment term: a description, four instalments laid out two by two, and a bank receipt
 * flag. The constructor does all the work, because the class overrides no step of FinestraRegistro
 * except the choice of the first control. The single fields use the ready-made bindings of
 * m_legami, while the instalments, which are elements of arrays in CondizionePagamento, get
 * entries built by hand in the loop. Carica runs after every control is bound and the tab order is
 * set.
 */
#include "masterdata/frmEditCondPag.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "core/Colonne.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/modFinestre.h"

frmEditCondPag::frmEditCondPag(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditCondPag"), AzioneDallaPila(), QStringLiteral("InsVarCondizioniPagamento.htm"))
{
    txtDescr = NuovaCasella("txtDescr");
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    Corpo()->addLayout(campi);
    m_legami.Testo(txtDescr, &CondizionePagamento::Descrizione);

    const QStringList titoli = {QStringLiteral("Primo pagamento"), QStringLiteral("Secondo pagamento"),
                                QStringLiteral("Terzo pagamento"), QStringLiteral("Quarto pagamento")};
    auto* rate = new QGridLayout;
    // The index runs from 0 to 3, but object names and field names count from 1: the pass with i =
    // 2 makes txtPerc3 and binds it as "Percentuale3".
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        auto* riquadro = new QGroupBox(titoli.at(i), this);
        riquadro->setObjectName(QStringLiteral("frPagamento") + n);
        // The group box is the parent, so it owns the controls; the arrays hold plain pointers to
        // them.
        txtPerc[i] = new QLineEdit(riquadro);
        txtPerc[i]->setObjectName(QStringLiteral("txtPerc") + n);
        txtGiorni[i] = new QLineEdit(riquadro);
        txtGiorni[i]->setObjectName(QStringLiteral("txtGiorni") + n);
        txtFM[i] = new QCheckBox(QStringLiteral("Fine mese"), riquadro);
        txtFM[i]->setObjectName(QStringLiteral("txtFM") + n);
        filtrocasella::Applica(txtPerc[i], [](char16_t tasto, modTastiera::StatoCasella& c) {
            return modTastiera::NDecKeyPress(tasto, c, 16, modCondPag::DecimaliPercentuale);
        });
        filtrocasella::Applica(txtGiorni[i], [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
        txtGiorni[i]->setMaxLength(5);  // longer delays are refused
        // The sample texts set the width on screen; the limit on what is typed comes from the
        // filter and from setMaxLength.
        Controlli::LarghezzaPer(txtPerc[i], QStringLiteral("100,00"));
        Controlli::LarghezzaPer(txtGiorni[i], QStringLiteral("99999"));
        auto* l = new QFormLayout(riquadro);
        l->addRow(QStringLiteral("Percentuale importo"), txtPerc[i]);
        l->addRow(QStringLiteral("Giorni di ritardo"), txtGiorni[i]);
        l->addRow(txtFM[i]);
        // Row i / 2 and column i % 2 fill the grid by rows: i = 1 goes to row 0, column 1, and i =
        // 2 to row 1, column 0.
        rate->addWidget(riquadro, i / 2, i % 2);

        // The instalments are array members: each is bound by hand.
        QLineEdit* perc = txtPerc[i];
        // Plain copies of the pointers, because the functions bound below run long after the loop
        // has ended and must not depend on its variable.
        QLineEdit* giorni = txtGiorni[i];
        QCheckBox* fm = txtFM[i];
        // Builds the entry for one text element: serie picks the array inside the record and i the
        // position in it. The functions given are, in order, record to box, box to record,
        // clearing, and the current value. They capture by value, so they outlive this pass.
        const auto testo = [](QLineEdit* c, modCondPag::Testi CondizionePagamento::*serie, int i, const QString& campo) {
            return Legami<CondizionePagamento>::Voce{
                c, campo, [c, serie, i](const CondizionePagamento& r) { c->setText((r.*serie)[i]); },
                [c, serie, i](CondizionePagamento& r) -> std::optional<QString> {
                    (r.*serie)[i] = c->text();
                    // The text goes into the record as typed and no message is returned, so
                    // neither the percentage nor the days are judged at this point.
                    return std::nullopt;
                },
                [c] { c->clear(); }, [c] { return QVariant(c->text()); }};
        };
        m_legami.Aggiungi(testo(perc, &CondizionePagamento::Percentuale, i, QStringLiteral("Percentuale") + n));
        m_legami.Aggiungi(testo(giorni, &CondizionePagamento::Giorni, i, QStringLiteral("Giorni") + n));
        // The same entry for a check box, written out because it moves a bool where testo moves a
        // text.
        m_legami.Aggiungi({fm, QStringLiteral("FineMese") + n, [fm, i](const CondizionePagamento& r) { fm->setChecked(r.FineMese[i]); },
                           [fm, i](CondizionePagamento& r) -> std::optional<QString> {
                               r.FineMese[i] = fm->isChecked();
                               return std::nullopt;
                           },
                           [fm] { fm->setChecked(false); }, [fm] { return QVariant(fm->isChecked()); }});
    }
    Corpo()->addLayout(rate);
    chkRicBanc = NuovaSpunta("chkRicBanc", QStringLiteral("Ricevuta bancaria"));
    Corpo()->addWidget(chkRicBanc);
    m_legami.Spunta(chkRicBanc, &CondizionePagamento::RicevutaBancaria);

    // Each instalment whole, then the next: "50 Tab 30" is half at 30 days.
    QList<QWidget*> ordine{txtDescr};
    // The list ends up with 14 controls: the description, three for each of the four instalments,
    // and the bank receipt box.
    for (int i = 0; i < 4; ++i)
        ordine << txtPerc[i] << txtGiorni[i] << txtFM[i];
    ordine << chkRicBanc;
    modFinestre::ImpostaOrdineTab(this, ordine);

    // Called once everything is bound, so that loading a record finds all the entries in m_legami.
    Carica(QStringLiteral("Aggiunta condizioni di pagamento"), QStringLiteral("Modifica condizioni di pagamento"));
}
