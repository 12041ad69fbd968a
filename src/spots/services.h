#pragma once
// Base addresses of the outside web services. They are settings of the deployment, read once at
// start from the section [Services] of the settings file (which the program never writes) and
// falling back to built-in defaults.

#include <QString>

namespace services {

struct Addresses {
    QString nuvoraApi; // the spotting service's API; the activity word is appended directly
    QString nuvoraWeb;
    QString potaApi;
    QString potaApp;
    QString qrz;
    QString sota;
};

Addresses defaults();
// The addresses in use.
const Addresses &addresses();
// Puts the defaults in use; the settings file's own reader then puts in its addresses
// (nuvini::initialization).
void initialization();
// Puts other addresses in use (tests point them at loopback servers).
void setAddresses(const Addresses &a);

// A value taken from spot data, made into one path segment or one query value: every character
// that means something in an address ("/", "?", "#", "&", "%", blanks...) is percent-encoded.
QString encoded(const QString &value);
// The same for a value whose "/" separate path segments that the address needs (a summit
// reference "W7A/AE-001", a call "WW5/WW0WWW/P"): each part is encoded, the "/" stay. A "." or
// ".." part is no real segment: a browser would climb out of the look-up's path on it (written
// plainly or as %2E), so such a value stays one segment, its "/" encoded too.
QString encodedPath(const QString &value);
// Whether a look-up can open the value as the last segment of its path: not empty, and not "." or
// "..", which name the page above, never a call or a reference.
bool isPathSegment(const QString &value);

} // namespace services
