#include "db/services.h"

#include <QFileInfo>

#include "db/database.h"
#include "db/environment.h"
#include "db/fb.h"
#include "os/path.h"

namespace db {

namespace {

// The services manager that serves this database, and the database's name as that manager knows it.
void split(const Database& db, QString& service, QString& file) {
    const QString name = db.attachName();
    QString server;
    if (os::Path::isServerName(name, &server, &file)) {
        service = server + ":service_mgr";
    } else {
        service = "service_mgr";
        file = name;
    }
}

class Service {
  public:
    Service(const Database& db, const QString& service) {
        Environment::ensure();
        fb::ParamBlock spb(isc_spb_version);
        spb.addByte(isc_spb_current_version);
        QString user = db.param("user_name");
        if (user.isEmpty()) user = "SYSDBA";
        spb.addString(isc_spb_user_name, user.toUtf8());
        QString password = db.param("password");
        if (!password.isEmpty()) spb.addString(isc_spb_password, password.toUtf8());
        if (!os::Path::isServerName(db.attachName())) spb.addString(isc_spb_config, "Providers=Engine12");
        QByteArray name = service.toUtf8();
        fb::Status st;
        isc_service_attach(&st, static_cast<unsigned short>(name.size()), name.constData(), &handle_,
                           spb.size(), spb.data());
        if (st.failed()) {
            handle_ = 0;
            fb::check(st);
        }
    }
    ~Service() {
        if (handle_) {
            fb::Status st;
            isc_service_detach(&st, &handle_);
        }
    }
    // Starts the action and reads its output to the end; the engine reports a failure at the end.
    void run(const fb::ParamBlock& request, const QString& what) {
        fb::Status st;
        isc_service_start(&st, &handle_, nullptr, request.size(), request.data());
        fb::check(st, what);
        static const char items[] = {isc_info_svc_line};
        char buffer[8192];
        for (;;) {
            isc_service_query(&st, &handle_, nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
            fb::check(st, what);
            if (buffer[0] != isc_info_svc_line) break;
            short len = fb::readInt16(buffer + 1);
            if (len == 0) break;
        }
    }

  private:
    isc_svc_handle handle_ = 0;
};

}  // namespace

void Services::backup(const Database& db, const QString& backupPath) {
    QString service, file;
    split(db, service, file);
    Service svc(db, service);
    fb::ParamBlock request;
    request.addByte(isc_action_svc_backup);
    request.addString2(isc_spb_dbname, file.toUtf8());
    request.addString2(isc_spb_bkp_file, QFileInfo(backupPath).absoluteFilePath().toUtf8());
    request.addByte(isc_spb_verbose);
    svc.run(request, "backup " + file);
}

void Services::restore(const QString& backupPath, const Database& db, bool replace) {
    QString service, file;
    split(db, service, file);
    Service svc(db, service);
    fb::ParamBlock request;
    request.addByte(isc_action_svc_restore);
    request.addString2(isc_spb_bkp_file, QFileInfo(backupPath).absoluteFilePath().toUtf8());
    request.addString2(isc_spb_dbname, file.toUtf8());
    request.addInt4(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    request.addByte(isc_spb_verbose);
    svc.run(request, "restore " + file);
}

}  // namespace db
