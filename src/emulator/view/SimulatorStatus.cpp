/*
 * Formats the display model's registers and counters as two lines of German status text, without
 * changing the model. ModeName supplies the first field, and LcdVoltage turns the Vop register
 * into volts.
 */
#include "emulator/view/SimulatorStatus.h"

#include "display/LcdLink.h"
#include "emulator/model/Pcd8544.h"

namespace emulator {
namespace {

QString ModeName(const Pcd8544& display) {
    // Power-down wins: the panel is dark whatever mode the display control last set.
    if (display.PowerDown()) return QStringLiteral("abgeschaltet");
    switch (display.Mode()) {
    case Pcd8544::DisplayMode::Blank: return QStringLiteral("leer");
    case Pcd8544::DisplayMode::Normal: return QStringLiteral("normal");
    case Pcd8544::DisplayMode::AllOn: return QStringLiteral("alle Punkte an");
    case Pcd8544::DisplayMode::Inverse: return QStringLiteral("invers");
    }
    // Reached only if the mode holds none of the four enumerators; the name is then a null string.
    return {};
}

}  // namespace

QString StatusText(const Pcd8544& display) {
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order of the
    // markers.
    const QString first = QStringLiteral("Modus: %1 · X %2 Y %3 · Befehlssatz: %4")
                              .arg(ModeName(display))
                              .arg(display.X())
                              .arg(display.Y())
                              .arg(display.ExtendedInstructions() ? QStringLiteral("erweitert")
                                                                  : QStringLiteral("einfach"));
    // Vop 0x42 is 66, so 3.06 + 66 * 0.06 shows as "0x42 (7,02 V)". QString::number writes a point
    // in any locale, hence the replacement by a comma; Vop 5 is padded to "05".
    const QString second = QStringLiteral("Vop 0x%1 (%2 V) · Bias %3 · %4 Bytes · %5 Fehler")
                               .arg(QString::number(display.Vop(), 16).toUpper().rightJustified(2, QLatin1Char('0')))
                               .arg(QString::number(LcdVoltage(display.Vop()), 'f', 2).replace('.', ','))
                               .arg(display.Bias())
                               .arg(display.BytesReceived())
                               .arg(display.ProtocolViolations());
    return first + QLatin1Char('\n') + second;
}

}  // namespace emulator
