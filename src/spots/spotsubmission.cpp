// The spot submissions to either service: the checks, the bodies and the POST routine both share.

#include "spotsubmission.h"

#include "application.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvapi.h"
#include "potaapi.h"
#include "services.h"
#include "spotwindow.h"

#include <QUrl>

using namespace kytmisc;

namespace spotsubmission {

namespace {

// The web app's origin: scheme, host and port of its address.
QString potaAppOrigin()
{
    const QUrl app(services::addresses().potaApp);
    return app.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

std::string utf8(const QString &s)
{
    // In Qt 6, toStdString() produces UTF-8, the encoding the JSON values are stored in.
    return s.toStdString();
}

// The object as the memo shows it: the API key never appears there.
QString tracedJson(const nlohmann::ordered_json &SpotData)
{
    nlohmann::ordered_json shown = SpotData;
    // Only a top-level "APIKey" is masked, and it is masked in a copy, so the object that is sent
    // keeps the real key.
    if (shown.is_object() && shown.contains("APIKey"))
        shown["APIKey"] = "********";
    return QString::fromStdString(shown.dump());
}

void traceSpotObject(const nlohmann::ordered_json &SpotData)
{
    // Tracing needs both the debug flag and the memo's "Spots" box; with no memo set,
    // spotsSentTraced() is false.
    if (!(flag_debug && spotwindow::spotsSentTraced()))
        return;
    spotwindow::traceLine(QStringLiteral("UTC:") + STR_system_time);
    spotwindow::traceLine(QStringLiteral("JSON:"));
    spotwindow::traceLine(tracedJson(SpotData));
    spotwindow::traceLine(QString());
}

void missingField(const QString &word)
{
    // The callers return right after this box, so nothing is sent.
    kytdialog::AskQuestion(Errorstring, word + QStringLiteral(" is missing"), false, clError);
}

} // namespace

platform::HttpHeaders spotHeaders()
{
    // Origin and Referer follow whatever potaApp address is in use, the same for either service.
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
    // The 110 is counted in UTF-16 units; a cut that leaves a lone high surrogate drops it,
    // leaving 109. The tag is added after the cut, so a comment sent with it can exceed 110.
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
    // When the check fails, no request is made, and the box is shown whatever the debug options
    // are.
    if (!MiSC_IsInternetAvailable()) {
        kytdialog::AskQuestion(QStringLiteral("Internet error"), QStringLiteral("No internet connection available"),
                               false, clError);
        return false;
    }
    // verdicts governs only the outcome lines; the raw status and answer are traced under the
    // separate condition below.
    const bool verdicts = flag_debug || FlagShowSpotResult;
    bool result = false;
    try {
        const auto client = platform::createHttpClient();
        const QByteArray body = QByteArray::fromStdString(SpotData.dump());
        const platform::HttpResponse response = client->post(address, spotHeaders(), body);
        // Status 200 alone counts as taken; the word checks below confirm it, or undo it when
        // "Failure" appears. "Success" is tested first, so it wins when both words appear.
        result = response.status == 200;
        const QString text = response.text();
        if (FlagShowSpotResult || (flag_debug && spotwindow::spotsSentTraced())) {
            spotwindow::traceLine(QStringLiteral("Response Status: ") + QString::number(response.status));
            spotwindow::traceLine(QStringLiteral("Response: ") + text);
            spotwindow::traceLine(QString());
        }
        if (response.status == 200 && text.contains(QLatin1String("Success"))) {
            result = true;
            if (verdicts)
                spotwindow::traceLine(QStringLiteral("Success spot submitted successfully!"));
        } else if (response.status == 200 && text.contains(QLatin1String("Failure"))) {
            result = false;
            if (verdicts)
                spotwindow::traceLine(QStringLiteral("JSON server reported failure: ") + text);
        } else if (response.status != 200) {
            if (verdicts)
                spotwindow::traceLine(QStringLiteral("JSON server returned status: ") + QString::number(response.status)
                         + QLatin1Char('\n') + text);
        }
    } catch (const platform::HttpError &e) {
        if (verdicts)
            spotwindow::traceLine(QStringLiteral("JSON network error: ") + platform::errorText(e));
    } catch (const std::exception &e) {
        if (verdicts)
            spotwindow::traceLine(QStringLiteral("JSON error: ") + platform::errorText(e));
    }
    return result;
}

} // namespace spotsubmission

namespace nuvapi {

bool NUVAPI_SubmitSpot(const nlohmann::ordered_json &SpotData)
{
    // "SPOT" is appended straight to the API base, so that base must end with its "/", as the
    // default does.
    return spotsubmission::submitSpot(services::addresses().nuvoraApi + QStringLiteral("SPOT"), SpotData);
}

} // namespace nuvapi

namespace potaapi {

bool POTAapi_SubmitSpot(const nlohmann::ordered_json &SpotData)
{
    return spotsubmission::submitSpot(services::addresses().potaApi + POST_SPOT_URL, SpotData);
}

} // namespace potaapi

namespace spotsubmission {

void submitNuvoraSpot(const PanelSpot &panel, const QString &ApiKey)
{
    const QString call = Trim(panel.callsign);
    const QString site = Trim(panel.siteID);
    const QString freq = Trim(panel.frequency);
    const QString mode = Trim(panel.mode);
    // The placeholder "MYCALL" is compared with the field as typed, not trimmed.
    if (call.isEmpty() || panel.callsign == QLatin1String("MYCALL"))
        return missingField(QStringLiteral("Activator's callsign"));
    if (site.isEmpty())
        return missingField(QStringLiteral("Site ID"));
    if (freq.isEmpty())
        return missingField(QStringLiteral("Frequency"));
    if (mode.isEmpty())
        return missingField(QStringLiteral("Mode"));
    // mycall is the program's user callsign, not a panel field.
    if (mycall.isEmpty())
        return missingField(QStringLiteral("User ID (your callsign)"));
    if (ApiKey.isEmpty())
        return missingField(QStringLiteral("API key"));

    // ordered_json keeps insertion order, so the body's keys are sent in the order they are
    // written here.
    nlohmann::ordered_json spot;
    spot["actClass"] = utf8(Trim(panel.spotClass));
    spot["actCallsign"] = utf8(call);
    spot["actSite"] = utf8(site);
    spot["mode"] = utf8(mode);
    spot["freq"] = utf8(freq);
    spot["comments"] = utf8(spotComment(panel.comments));
    spot["userID"] = utf8(mycall);
    spot["APIKey"] = utf8(ApiKey);
    traceSpotObject(spot);
    // The user sees the outcome only through the memo lines that submitSpot() writes.
    nuvapi::NUVAPI_SubmitSpot(spot);
}

void submitPotaSpot(const PanelSpot &panel)
{
    // The POTA checks look at the fields as typed: blanks alone pass and go out empty.
    if (panel.callsign.isEmpty() || panel.callsign == QLatin1String("MYCALL"))
        return missingField(QStringLiteral("Activator's callsign"));
    if (panel.siteID.isEmpty())
        return missingField(QStringLiteral("Site ID"));
    if (panel.frequency.isEmpty())
        return missingField(QStringLiteral("Frequency"));
    if (panel.mode.isEmpty())
        return missingField(QStringLiteral("Mode"));
    if (mycall.isEmpty())
        return missingField(QStringLiteral("User ID (your callsign)"));

    // The values sent are trimmed even though the checks above were not, and this body carries no
    // API key.
    nlohmann::ordered_json spot;
    spot["activator"] = utf8(Trim(panel.callsign));
    spot["reference"] = utf8(Trim(panel.siteID));
    spot["frequency"] = utf8(Trim(panel.frequency));
    spot["mode"] = utf8(Trim(panel.mode));
    spot["spotter"] = utf8(mycall);
    spot["comments"] = utf8(spotComment(panel.comments));
    traceSpotObject(spot);
    potaapi::POTAapi_SubmitSpot(spot);
}

} // namespace spotsubmission
