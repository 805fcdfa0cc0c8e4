#pragma once
#include <QLineEdit>
#include <array>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/Agente.h"

class QLabel;
class QRadioButton;

// One agent: the party (chosen among the suppliers when adding) and the commission rule.
class frmEditAgenti : public FinestraRegistro<Agente> {
    Q_OBJECT
public:
    explicit frmEditAgenti(QWidget* genitore = nullptr);

    // The name box's lookup among the suppliers; false when none was found or chosen.
    bool txtCliente_LostFocus();
    void cmdVariaCliente_Click();
    qint32 IdCliFor() const { return m_idCliFor; }

    QLineEdit* txtCliente;
    QPushButton* cmdVariaCliente;
    QRadioButton* optProvvFissa;
    QRadioButton* optProvvSconto;
    QRadioButton* optProvvMagazzino;
    QLabel* lblProvvFissa;
    QLineEdit* txtProvvFissa;
    std::array<QLineEdit*, modAgenti::NumeroFasce> txtFasciaFin;
    std::array<QLineEdit*, modAgenti::NumeroFasce> txtFasciaProvv;

protected:
    void Mostra() override;
    QWidget* PrimoControllo() override { return txtCliente; }
    int ErroreParticolare(const db::ErroreDb& e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void MostraMetodo();
    QString Metodo() const;
    void Lega();

    qint32 m_idCliFor = -1;
    std::array<QList<QWidget*>, modAgenti::NumeroFasce> m_rigaFascia;
};
