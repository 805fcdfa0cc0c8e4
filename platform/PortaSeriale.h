#pragma once
// The serial line of cash registers and barcode terminals: its settings as the options write
// them ("9600,n,8,1"), the few operations the device exchanges need, and the real port over a
// Linux terminal device. The exchanges are written against Linea, so that tests drive them with
// a script and a fake clock.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace seriale {

struct Impostazioni {
    int Velocita = 9600;
    char Parita = 'N';          // N, E, O, M (mark), S (space)
    int BitDati = 8;            // 4..8
    QString BitStop = QStringLiteral("1");  // "1", "1.5", "2"
    bool XonXoff = false;
    bool DtrRts = false;        // raise DTR and RTS once open
    bool ScartaNulli = false;   // received null bytes are dropped

    friend bool operator==(const Impostazioni&, const Impostazioni&) = default;
};

// "speed,parity,data bits,stop bits" (parity letter in either case); nothing when a part is
// missing or unreadable.
std::optional<Impostazioni> LeggiTesto(const QString& testo);

class Linea {
public:
    virtual ~Linea() = default;
    // Drops what was received and not read yet.
    virtual void SvuotaRicezione() = 0;
    virtual void Invia(const QByteArray& dati) = 0;
    // Waits until something has arrived or `millisecondi` have passed on a monotonic clock;
    // returns all that has arrived (empty: nothing in time).
    virtual QByteArray Ricevi(int millisecondi) = 0;
    virtual void Pausa(int millisecondi) = 0;
};

// The device of port number n: the workstation's setting "Porte seriali/COMn", by default
// /dev/ttyS(n-1).
QString Dispositivo(int porta);

// The port opened with the settings; nothing when the device cannot be opened or cannot take
// them (Linux has no 4 data bits, no 1.5 stop bits, no 14400 or 28800 baud).
std::unique_ptr<Linea> Apri(const QString& dispositivo, const Impostazioni& i);

}  // namespace seriale
