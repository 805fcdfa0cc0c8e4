/*
 * Turns a settings text into an open Linux terminal device and moves bytes over it. LeggiTesto
 * parses the text, Dispositivo finds the device path, and Apri configures the device and hands its
 * descriptor to a PortaTty, which closes it when destroyed. The descriptor is opened non-blocking,
 * so read and write return at once and the waiting for data or for room is done with poll.
 */
#include "platform/PortaSeriale.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Registro.h"

namespace seriale {

namespace {

// Zero means that the speed has no constant here: 14400 gives 0, and Apri then refuses the
// settings.
speed_t Velocita(int v)
{
    switch (v) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return 0;
    }
}

class PortaTty : public Linea {
public:
    PortaTty(int fd, bool scartaNulli) : m_fd(fd), m_scartaNulli(scartaNulli) {}
    ~PortaTty() override { ::close(m_fd); }

    void SvuotaRicezione() override
    {
        // The flush drops what the driver holds, and the loop takes what still arrives; it ends at
        // the first read that finds nothing, since the descriptor does not block.
        tcflush(m_fd, TCIFLUSH);
        char b[256];
        while (::read(m_fd, b, sizeof b) > 0) {
        }
    }

    void Invia(const QByteArray& dati) override
    {
        // A write may take only part of the data: if 60 of 100 bytes are accepted, the next round
        // sends the 40 from offset 60.
        qsizetype scritti = 0;
        while (scritti < dati.size()) {
            const ssize_t n = ::write(m_fd, dati.constData() + scritti, size_t(dati.size() - scritti));
            if (n > 0)
                scritti += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            else {
                pollfd p{m_fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        }
        // Waits for the queued bytes to leave, so that the time given to a following Ricevi is not
        // spent on sending.
        tcdrain(m_fd);
    }

    QByteArray Ricevi(int millisecondi) override
    {
        QElapsedTimer t;
        t.start();
        QByteArray ricevuti;
        for (;;) {
            // Reading comes before the clock check, so a timeout of 0 still returns what is
            // already there. If only dropped nulls came, ricevuti stays empty and the wait goes on
            // for the time left.
            LeggiDisponibili(ricevuti);
            if (!ricevuti.isEmpty())
                return ricevuti;
            const qint64 resta = millisecondi - t.elapsed();
            if (resta <= 0)
                return ricevuti;
            pollfd p{m_fd, POLLIN, 0};
            ::poll(&p, 1, int(resta));
        }
    }

    void Pausa(int millisecondi) override { QThread::msleep(ulong(millisecondi)); }

private:
    void LeggiDisponibili(QByteArray& dove)
    {
        char b[512];
        for (;;) {
            const ssize_t n = ::read(m_fd, b, sizeof b);
            if (n <= 0)
                return;
            for (ssize_t i = 0; i < n; ++i)
                if (!(m_scartaNulli && b[i] == 0))
                    dove.append(b[i]);
        }
    }

    int m_fd;
    bool m_scartaNulli;
};

}  // namespace

// "9600,n,8,1" gives 9600, 'N', 8 and "1"; the three flags keep their defaults. Numbers are only
// parsed here, and Apri checks whether they can be used.
std::optional<Impostazioni> LeggiTesto(const QString& testo)
{
    const QStringList parti = testo.split(u',');
    if (parti.size() != 4)
        return std::nullopt;
    Impostazioni i;
    bool ok = false;
    i.Velocita = parti.at(0).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    const QString parita = parti.at(1).trimmed().toUpper();
    if (parita.size() != 1 || !QStringLiteral("NEOMS").contains(parita))
        return std::nullopt;
    i.Parita = char(parita.at(0).unicode());
    i.BitDati = parti.at(2).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    i.BitStop = parti.at(3).trimmed();
    if (i.BitStop != u"1" && i.BitStop != u"1.5" && i.BitStop != u"2")
        return std::nullopt;
    return i;
}

QString Dispositivo(int porta)
{
    // Port 3 is looked up as COM3 and falls back to /dev/ttyS2.
    const QString chiave = QStringLiteral("COM%1").arg(porta);
    return Registro::Leggi(QStringLiteral("Porte seriali"), chiave, QStringLiteral("/dev/ttyS%1").arg(porta - 1));
}

std::unique_ptr<Linea> Apri(const QString& dispositivo, const Impostazioni& i)
{
    // Refused before the device is touched; the range check also keeps the index into bit[] below
    // within 0 to 3.
    const speed_t velocita = Velocita(i.Velocita);
    if (velocita == 0 || i.BitDati < 5 || i.BitDati > 8 || i.BitStop == u"1.5")
        return nullptr;
    const int fd = ::open(dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios t{};
    // No PortaTty owns the descriptor yet, so a failure has to close it by hand.
    if (tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return nullptr;
    }
    cfmakeraw(&t);
    cfsetispeed(&t, velocita);
    cfsetospeed(&t, velocita);
    // The settings just read may carry bits from an earlier use of the port, so these are cleared
    // before the wanted ones are added.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    static const tcflag_t bit[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= bit[i.BitDati - 5];
    switch (i.Parita) {
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    // With CMSPAR the parity bit is constant and PARODD picks its value: set for mark, clear for
    // space.
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (i.BitStop == u"2")
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (i.XonXoff)
        t.c_iflag |= IXON | IXOFF;
    // With both at 0 a read never waits for a minimum count or a timer, as the polling loops need.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (i.DtrRts) {
        // A pseudo-terminal has no modem lines: only a real port raises them.
        int linee = TIOCM_DTR | TIOCM_RTS;
        ::ioctl(fd, TIOCMBIS, &linee);
    }
    return std::make_unique<PortaTty>(fd, i.ScartaNulli);
}

}  // namespace seriale
