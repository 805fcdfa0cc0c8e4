#pragma once
// Who carries the goods of a delivery note or an accompanying invoice: three choices of which
// none may be chosen, and the carrier list, shown only while "Vettore" is chosen. Delete on a
// choice clears all three (on "Vettore" hiding the list too); Delete or Backspace in the list
// clears it. The window places the controls and loads the list.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct Nominativo;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

class TrasportoACura : public QObject {
    Q_OBJECT
public:
    struct Testi {
        const char* nomeRiquadro;
        QString riquadro;
        QString mittente;
        QString destinatario;
        QString vettore;
        QString etichettaVettore;
    };
    // `cambiato` runs on every change the user makes (and when the list's choice changes).
    TrasportoACura(QWidget* finestra, const Testi& testi, std::function<void()> cambiato);

    QGroupBox* riquadro;
    QRadioButton* optMittente;
    QRadioButton* optDestinatario;
    QRadioButton* optVettore;
    QLabel* lblVett1;
    QComboBox* cmbVett1;

    // As stored: "M", "D", "V" (the list shown) or anything else for none; the carrier by its id,
    // else its text.
    void Mostra(const QString& aCura, std::optional<qint32> idVettore, const QString& vettore);
    QString ACura() const;                  // "M", "D", "V" or empty
    std::optional<qint32> IdVettore() const;  // the carrier chosen from the list
    QString Vettore() const;                // the list's text
    // The client's usual carrier, when the list has it.
    void ProponiVettore(const Nominativo& cliente);

    void Deseleziona();
    void VettoriVisibili();
    void VettoriInvisibili();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QButtonGroup* m_gruppo;
    std::function<void()> m_cambiato;
};
