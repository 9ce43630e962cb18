#include "os/computer_name.h"

#include <climits>
#include <unistd.h>

namespace os {

QString computerNameOf(const QString& hostName) {
    QString name = hostName.section(u'.', 0, 0).left(15);
    for (QChar& c : name)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - ('a' - 'A'));
    return name;
}

QString computerName() {
    static const QString name = [] {
        char buf[HOST_NAME_MAX + 1] = {};
        if (::gethostname(buf, sizeof buf - 1) != 0) return QString();
        return computerNameOf(QString::fromLocal8Bit(buf));
    }();
    return name;
}

}  // namespace os
