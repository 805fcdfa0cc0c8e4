#pragma once
// A date box "dd/mm/yyyy" with up/down arrows that move the date by a day; "+" and "-" do the
// same from the keyboard, and letters cannot be typed. Windows read and set the date through
// Text and react to Change.

#include <QWidget>

class QLineEdit;
class FrecceSuGiu;

class DateGiornoUD : public QWidget {
    Q_OBJECT

public:
    explicit DateGiornoUD(QWidget* genitore = nullptr);

    QString Text() const;
    void SetText(const QString& testo);
    // The text box itself, for its other properties (selection, length, locked, font, colours).
    QLineEdit* txtData() const { return m_txtData; }

signals:
    // The text changed, typed or set by code.
    void Change();
    // A character below "A" is about to be typed: the container may change it, or set it to 0
    // to refuse it.
    void KeyPress(int& KeyAscii);

protected:
    // `conMese`: a second pair of arrows moves the date by a month.
    DateGiornoUD(QWidget* genitore, bool conMese);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool Tasto(class QKeyEvent* evento);

    QLineEdit* m_txtData;
    FrecceSuGiu* m_udGiorno;
    FrecceSuGiu* m_udMese = nullptr;
};
