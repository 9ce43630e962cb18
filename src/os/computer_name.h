#pragma once

#include <QString>

namespace os {

// The workstation name stored in PC_NAME: the host name read once at first use, through computerNameOf.
QString computerName();
// The text before the first ".", ASCII letters upper-cased, cut to 15 characters.
QString computerNameOf(const QString& hostName);

}  // namespace os
