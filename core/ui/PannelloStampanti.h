#pragma once
// The printer list and the orientation frame shared by the two printer windows: the list holds
// every printer (the PDF file last) with the current one selected, the frame the current
// printer's orientation with the picture of the sheet.

#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

class PannelloStampanti : public QWidget {
    Q_OBJECT
public:
    explicit PannelloStampanti(QWidget* genitore = nullptr);

    QListWidget* lbStampanti;
    QGroupBox* fraOrientamento;
    QRadioButton* optPortrait;
    QRadioButton* optLandscape;
    QLabel* pctIcon;

    // The selected printer; empty when none is.
    QString Selezionata() const;
    int Orientamento() const;
    // Makes the selection and the orientation the current printer's.
    void Applica() const;

signals:
    void DoppioClick();

private:
    void MostraFoglio();
};
