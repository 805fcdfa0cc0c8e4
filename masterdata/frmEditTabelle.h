#pragma once
#include <QLineEdit>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/Tabelle.h"

// One row of a generic table: its description. It pops the action, then the kind.
class frmEditTabelle : public FinestraRegistro<VoceTabella> {
    Q_OBJECT
public:
    explicit frmEditTabelle(QWidget* genitore = nullptr);

    QLineEdit* txtDescr;

protected:
    VoceTabella Nuovo() override;
    QWidget* PrimoControllo() override { return txtDescr; }
    std::optional<Chiave> ChiaveDa(const QVariant& chiave) const override;
    QVariant ChiaveElenco(const Chiave& chiave) const override { return chiave.id; }

private:
    QString m_tipo;
};
