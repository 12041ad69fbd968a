// The main window's two "Submit spot" buttons and the POST routine behind both.

#include "spotsubmission.h"

#include "application.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvapi.h"
#include "formnuvora.h"
#include "potaapi.h"
#include "services.h"
#include "tracememo.h"

#include <QUrl>

using namespace kytmisc;
using nuvoraapiclient::formNuvora;

namespace spotsubmission {

namespace {

void memoLine(const QString &line)
{
    if (formNuvora)
        platform::appendTraceLine(formNuvora->Memo1, line);
}

bool spotsSentTicked()
{
    return formNuvora && formNuvora->CB_spots->isChecked();
}

// The web app's origin: scheme, host and port of its address.
QString potaAppOrigin()
{
    const QUrl app(services::addresses().potaApp);
    return app.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// The object as the memo shows it: the API key never appears there.
QString tracedJson(const nlohmann::ordered_json &SpotData)
{
    nlohmann::ordered_json shown = SpotData;
    if (shown.is_object() && shown.contains("APIKey"))
        shown["APIKey"] = "********";
    return QString::fromStdString(shown.dump());
}

void traceSpotObject(const nlohmann::ordered_json &SpotData)
{
    if (!(flag_debug && spotsSentTicked()))
        return;
    memoLine(QStringLiteral("UTC:") + STR_system_time);
    memoLine(QStringLiteral("JSON:"));
    memoLine(tracedJson(SpotData));
    memoLine(QString());
}

void missingField(const QString &word)
{
    kytdialog::AskQuestion(Errorstring, word + QStringLiteral(" is missing"), false, clError);
}

} // namespace

platform::HttpHeaders spotHeaders()
{
    const QByteArray origin = potaAppOrigin().toUtf8();
    return {{"Accept", "application/json, text/plain, */*"},
            {"Accept-Encoding", "gzip, deflate, br, zstd"},
            {"Content-Type", "application/json"},
            {"Origin", origin},
            {"Referer", origin + '/'},
            {"User-Agent", "[KYT Nuv]"}};
}

QString spotComment(const QString &typed)
{
    QString comment = Trim(typed);
    if (comment.size() > 110) {
        comment.truncate(110);
        // never half a character made of two UTF-16 units
        if (comment.back().isHighSurrogate())
            comment.chop(1);
    }
    if (FlagKYT_Log)
        comment += QStringLiteral(" [KYT Nuv]");
    return comment;
}

bool submitSpot(const QString &address, const nlohmann::ordered_json &SpotData)
{
    if (!MiSC_IsInternetAvailable()) {
        kytdialog::AskQuestion(QStringLiteral("Internet error"), QStringLiteral("No internet connection available"),
                               false, clError);
        return false;
    }
    const bool verdicts = flag_debug || FlagShowSpotResult;
    bool result = false;
    try {
        const auto client = platform::createHttpClient();
        const QByteArray body = QByteArray::fromStdString(SpotData.dump());
        const platform::HttpResponse response = client->post(address, spotHeaders(), body);
        result = response.status == 200;
        const QString text = response.text();
        if (FlagShowSpotResult || (flag_debug && spotsSentTicked())) {
            memoLine(QStringLiteral("Response Status: ") + QString::number(response.status));
            memoLine(QStringLiteral("Response: ") + text);
            memoLine(QString());
        }
        if (response.status == 200 && text.contains(QLatin1String("Success"))) {
            result = true;
            if (verdicts)
                memoLine(QStringLiteral("Success spot submitted successfully!"));
        } else if (response.status == 200 && text.contains(QLatin1String("Failure"))) {
            result = false;
            if (verdicts)
                memoLine(QStringLiteral("JSON server reported failure: ") + text);
        } else if (response.status != 200) {
            if (verdicts)
                memoLine(QStringLiteral("JSON server returned status: ") + QString::number(response.status)
                         + QLatin1Char('\n') + text);
        }
    } catch (const platform::HttpError &e) {
        if (verdicts)
            memoLine(QStringLiteral("JSON network error: ") + platform::errorText(e));
    } catch (const std::exception &e) {
        if (verdicts)
            memoLine(QStringLiteral("JSON error: ") + platform::errorText(e));
    }
    return result;
}

} // namespace spotsubmission

namespace nuvapi {

bool NUVAPI_SubmitSpot(const nlohmann::ordered_json &SpotData)
{
    return spotsubmission::submitSpot(services::addresses().nuvoraApi + QStringLiteral("SPOT"), SpotData);
}

} // namespace nuvapi

namespace potaapi {

bool POTAapi_SubmitSpot(const nlohmann::ordered_json &SpotData)
{
    return spotsubmission::submitSpot(services::addresses().potaApi + POST_SPOT_URL, SpotData);
}

} // namespace potaapi

using spotsubmission::spotComment;
using spotsubmission::utf8;

void TformNuvora::setupSpotSubmission()
{
    platform::connectGuarded(SpeedButtonsubmitnuvspot, &QPushButton::clicked, this,
                             &TformNuvora::ButtonSubmitSpotClick);
    platform::connectGuarded(SpeedButtonsubmitpotaspot, &QPushButton::clicked, this,
                             &TformNuvora::SpeedButtonsubmitpotaspotClick);
}

void TformNuvora::ButtonSubmitSpotClick()
{
    const QString call = Trim(Editspotcall->text());
    const QString site = Trim(editspotparkid->text());
    const QString freq = Trim(Editspotfrequency->text());
    const QString mode = Trim(ComboBoxnewMode->currentText());
    if (call.isEmpty() || Editspotcall->text() == QLatin1String("MYCALL"))
        return spotsubmission::missingField(QStringLiteral("Activator's callsign"));
    if (site.isEmpty())
        return spotsubmission::missingField(QStringLiteral("Site ID"));
    if (freq.isEmpty())
        return spotsubmission::missingField(QStringLiteral("Frequency"));
    if (mode.isEmpty())
        return spotsubmission::missingField(QStringLiteral("Mode"));
    if (mycall.isEmpty())
        return spotsubmission::missingField(QStringLiteral("User ID (your callsign)"));
    if (nuvoraapiclient::MyApikey.isEmpty())
        return spotsubmission::missingField(QStringLiteral("API key"));

    nlohmann::ordered_json spot;
    spot["actClass"] = utf8(Trim(ComboBoxClass->currentText()));
    spot["actCallsign"] = utf8(call);
    spot["actSite"] = utf8(site);
    spot["mode"] = utf8(mode);
    spot["freq"] = utf8(freq);
    spot["comments"] = utf8(spotComment(EditNuvSpotComments->text()));
    spot["userID"] = utf8(mycall);
    spot["APIKey"] = utf8(nuvoraapiclient::MyApikey);
    spotsubmission::traceSpotObject(spot);
    nuvapi::NUVAPI_SubmitSpot(spot);
}

void TformNuvora::SpeedButtonsubmitpotaspotClick()
{
    // The POTA checks look at the fields as typed: blanks alone pass and go out empty.
    if (Editspotcall->text().isEmpty() || Editspotcall->text() == QLatin1String("MYCALL"))
        return spotsubmission::missingField(QStringLiteral("Activator's callsign"));
    if (editspotparkid->text().isEmpty())
        return spotsubmission::missingField(QStringLiteral("Site ID"));
    if (Editspotfrequency->text().isEmpty())
        return spotsubmission::missingField(QStringLiteral("Frequency"));
    if (ComboBoxnewMode->currentText().isEmpty())
        return spotsubmission::missingField(QStringLiteral("Mode"));
    if (mycall.isEmpty())
        return spotsubmission::missingField(QStringLiteral("User ID (your callsign)"));

    nlohmann::ordered_json spot;
    spot["activator"] = utf8(Trim(Editspotcall->text()));
    spot["reference"] = utf8(Trim(editspotparkid->text()));
    spot["frequency"] = utf8(Trim(Editspotfrequency->text()));
    spot["mode"] = utf8(Trim(ComboBoxnewMode->currentText()));
    spot["spotter"] = utf8(mycall);
    spot["comments"] = utf8(spotComment(Editpotaspotcomments->text()));
    spotsubmission::traceSpotObject(spot);
    potaapi::POTAapi_SubmitSpot(spot);
}
