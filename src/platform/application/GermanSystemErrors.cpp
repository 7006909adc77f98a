/*
 * Maps errno values to fixed German sentences in a single switch and composes a text for the
 * values not listed.
 */
#include "platform/application/GermanSystemErrors.h"

#include <cerrno>
#include <cstring>

namespace platform {

// Works on the value passed in and does not read errno itself, so calls made since the failure
// cannot change the answer.
std::string GermanSystemError(int error) {
    switch (error) {
        case EPERM: return "Die Operation ist nicht erlaubt";
        case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
        case EINTR: return "Unterbrochener Systemaufruf";
        case EIO: return "Ein-/Ausgabefehler";
        case ENXIO: return "Kein solches Gerät oder keine solche Adresse";
        // On Linux EWOULDBLOCK is the same number, so it gets this text too, and a case of its own
        // would not compile.
        case EAGAIN: return "Die Ressource ist zur Zeit nicht verfügbar";
        case ENOMEM: return "Nicht genügend Hauptspeicher verfügbar";
        case EACCES: return "Keine Berechtigung";
        case EBUSY: return "Das Gerät oder die Ressource ist belegt";
        case ENODEV: return "Kein passendes Gerät gefunden";
        case ENOTDIR: return "Ist kein Verzeichnis";
        case EISDIR: return "Ist ein Verzeichnis";
        case EINVAL: return "Ungültiges Argument";
        case ENFILE: return "Zu viele offene Dateien im System";
        case EMFILE: return "Zu viele offene Dateien";
        case ENOTTY: return "Unpassender IOCTL (I/O-Control) für das Gerät";
        case EROFS: return "Das Dateisystem ist nur lesbar";
        case ENAMETOOLONG: return "Der Dateiname ist zu lang";
        case ENOSYS: return "Die Funktion ist nicht implementiert";
        case ELOOP: return "Zu viele Ebenen von symbolischen Links";
        case EOPNOTSUPP: return "Die Operation wird nicht unterstützt";
        // The number keeps the error identifiable: ENOSPC, 28 on Linux, gives "Systemfehler 28 (No
        // space left on device)" under the C locale.
        default: return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

}  // namespace platform
