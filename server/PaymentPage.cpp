/*
 * Serves the HTML page of one order and settles the order when its form comes back. Show reads the
 * order and renders it; Answer checks the action and where the form came from, then changes the
 * status, reloads the order and credits it in a single write transaction. Both finish through
 * OrderPage, which builds the markup, and SendPage, which wraps it and sets the headers. The
 * form's token is computed from the application key and the order id when the page is rendered and
 * again when the form arrives, so no session is stored.
 */
#include "server/PaymentPage.h"

#include <optional>

#include "server/Crypto.h"
#include "server/LedgerBook.h"
#include "server/ServerRouter.h"
#include "services/Hmac.h"

namespace server {

namespace {

// Captures a single path segment, which the handlers read as matches[1].
constexpr const char* kPagePattern = "/pay/([^/]+)";
// Fixed text in place of the id, since whoever knows the id can open the page.
constexpr const char* kPageLogPath = "/pay/{order}";

// Escapes both kinds of quotes too, so the result fits inside an attribute value as well as
// between tags. Apply it once only: "<b" becomes "&lt;b", and a second pass would turn that into
// "&amp;lt;b".
std::string Html(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped.push_back(c);
        }
    }
    return escaped;
}

// Ids are 32 lowercase hex digits; anything else is no order, and never reaches the store.
bool LooksLikeOrderId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string StatusLine(OrderStatus status) {
    switch (status) {
        case OrderStatus::Pending:
            return "Waiting for payment.";
        case OrderStatus::Paid:
            return "Paid. You can go back to the game.";
        case OrderStatus::Failed:
            return "Cancelled. Nothing was paid.";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// What the pressed button did, for the line above the order.
std::string Outcome(const std::string& action, bool changed, OrderStatus now) {
    // Without a change the order had already left Pending, so whatever is not Paid counts as
    // cancelled. Pressing Pay twice gives "Payment received." first and "This order is paid
    // already; nothing was charged again." after.
    if (changed) return action == "pay" ? "Payment received." : "Payment cancelled.";
    if (now == OrderStatus::Paid)
        return action == "pay" ? "This order is paid already; nothing was charged again."
                               : "This order is paid already and can no longer be cancelled.";
    return action == "pay" ? "This order was cancelled and can no longer be paid."
                           : "This order was cancelled already.";
}

// "scheme://host[:port]" of an address, as a browser writes it in Origin.
std::string OriginOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    // Starting three characters on skips the slashes of "://" itself. With no path, find gives
    // npos and substr keeps the whole text.
    return url.substr(0, url.find('/', scheme + 3));
}

// The page's form carries a token only the page shows; another site cannot read the page, so
// it cannot send the token.
std::string PageToken(const std::string& appKey, const std::string& orderId) {
    // The id is part of the message, so one order's token does not fit another, and the prefix
    // keeps this use of the key apart from other texts signed with it. 32 of the 64 hex digits are
    // kept, which is 128 bits.
    return HmacSha256UpperHex(appKey, "payment page|" + orderId).substr(0, 32);
}

// The form is sent from the page itself: with the page's token, or, from a browser that names
// the sending page in Origin (and says cross-site in Sec-Fetch-Site), from this server's own
// address. A form on another site is refused; a client that sends none of these (not a
// browser) is let through.
bool SentFromItsOwnPage(const httplib::Request& req, const std::string& orderId,
                        const ServerContext& context) {
    const std::string& publicUrl = context.options.publicUrl;
    // A matching token settles the question before the headers are looked at. A missing field
    // reads as empty text and cannot equal the 32 digits.
    if (crypto::ConstantTimeEquals(req.get_param_value("page"),
                                   PageToken(context.options.appKey, orderId)))
        return true;
    if (req.get_header_value("Sec-Fetch-Site") == "cross-site") return false;
    if (!req.has_header("Origin")) return true;
    const std::string origin = req.get_header_value("Origin");
    const std::string host = req.get_header_value("Host");
    // The Host comparison admits a page opened under a name other than publicUrl. Both schemes are
    // tried because Host carries none.
    return origin == OriginOf(publicUrl) ||
           (!host.empty() && (origin == "http://" + host || origin == "https://" + host));
}

}  // namespace

void PaymentPage::Mount(ServerRouter& router) {
    router.Get(kPagePattern, kPageLogPath, [this](const auto& req, auto& res) { Show(req, res); });
    // Same pattern as the GET route: the form posts back to the page's own address.
    router.Post(kPagePattern, kPageLogPath,
                [this](const auto& req, auto& res) { Answer(req, res); });
}

void PaymentPage::Show(const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    // Stays empty for a malformed id and for an unknown one, so both get the same 404.
    std::optional<PaymentOrder> order;
    if (LooksLikeOrderId(id))
        context_.store.InReadTransaction(
            [&](StoreTransaction& tx) { order = tx.Orders().Find(id); });
    if (!order) {
        SendPage(res, 404, "No such order", "<p>There is no payment with this address.</p>");
        return;
    }
    SendPage(res, 200, "Test payment", OrderPage(*order, ""));
}

void PaymentPage::Answer(const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    const std::string action = req.get_param_value("action");
    // Must come first: the choice of target below takes whatever is not "pay" as a cancellation.
    if (action != "pay" && action != "cancel") {
        SendPage(res, 400, "Unknown action", "<p>Use the Pay or Cancel button of the page.</p>");
        return;
    }
    if (!SentFromItsOwnPage(req, id, context_)) {
        SendPage(res, 403, "Not sent from its page",
                 "<p>This form can only be sent from its own payment page.</p>");
        return;
    }
    const OrderStatus target = action == "pay" ? OrderStatus::Paid : OrderStatus::Failed;
    // Filled inside the transaction and used after it, so the page is rendered without holding the
    // store.
    std::optional<PaymentOrder> order;
    bool changed = false;
    if (LooksLikeOrderId(id)) {
        context_.store.InTransaction([&](StoreTransaction& tx) {
            // Only a pending order moves, and changed records whether this request moved it. The
            // order is read again afterwards because the page and the credit need the status as it
            // now stands. The credit call below also runs for cancelled orders and repeated
            // presses, so CreditPaidOrder has to judge from the order and the ledger whether
            // anything is due.
            changed = tx.Orders().ChangeStatus(id, OrderStatus::Pending, target, context_.NowMs());
            order = tx.Orders().Find(id);
            // Paid and credited to the player's ledger in one transaction.
            if (order) LedgerBook(context_).CreditPaidOrder(tx, *order);
        });
    }
    if (!order) {
        SendPage(res, 404, "No such order", "<p>There is no payment with this address.</p>");
        return;
    }
    SendPage(res, 200, "Test payment", OrderPage(*order, Outcome(action, changed, order->status)));
}

std::string PaymentPage::OrderPage(const PaymentOrder& order, const std::string& notice) const {
    std::string content;
    // Show passes an empty notice, as no button was pressed.
    if (!notice.empty()) content += "<p class=\"notice\">" + Html(notice) + "</p>\n";
    content += "<p class=\"test\">test payment: no money is charged</p>\n";
    content += "<table>\n";
    // Amount, merchant order id and item name are text from the merchant's request, so each goes
    // through Html.
    content += "<tr><th>Amount</th><td id=\"amount\">" + Html(order.amount) + "</td></tr>\n";
    content += "<tr><th>Merchant order</th><td id=\"merchant-order-id\">" +
               Html(order.merchantOrderId) + "</td></tr>\n";
    content += "<tr><th>Item</th><td>" + Html(order.commodityName) + "</td></tr>\n";
    content +=
        "<tr><th>Status</th><td id=\"status\">" + Html(StatusLine(order.status)) + "</td></tr>\n";
    content += "</table>\n";
    // A settled order shows no buttons. A page left open from before can still post, and Answer
    // then reports the existing state.
    if (order.status == OrderStatus::Pending) {
        content += "<form method=\"post\" action=\"/pay/" + Html(order.id) + "\">\n";
        // Hex digits need no escaping. Answer recomputes the token from the id in the path, which
        // the form's action takes from this same order.
        content += "<input type=\"hidden\" name=\"page\" value=\"" +
                   PageToken(context_.options.appKey, order.id) + "\">\n";
        // Both buttons share the name "action"; the browser sends the value of the pressed one
        // only.
        content +=
            "<button type=\"submit\" name=\"action\" value=\"pay\" id=\"pay\">Pay</button>\n";
        content +=
            "<button type=\"submit\" name=\"action\" value=\"cancel\" id=\"cancel\">Cancel"
            "</button>\n";
        content += "</form>\n";
    }
    return content;
}

void PaymentPage::SendPage(httplib::Response& res, int httpStatus, const std::string& title,
                           const std::string& content) {
    res.status = httpStatus;
    // No scripts, no frames around the Pay button, nothing kept in caches.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                   "frame-ancestors 'none'");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Cache-Control", "no-store");
    // The title is escaped here, but content is inserted as finished markup, so callers must
    // escape the values they put into it. The inline style block is what the policy's style-src
    // has to allow.
    res.set_content(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
            Html(title) +
            "</title>\n<style>body{font-family:sans-serif;max-width:30em;margin:2em auto;"
            "padding:0 1em}.test{color:#a40;font-weight:bold}th{text-align:left;padding-right:"
            "1em}button{font-size:1.2em;margin:1em 1em 0 0;padding:.4em 1.4em}</style>\n"
            "</head>\n<body>\n<h1>" +
            Html(title) + "</h1>\n" + content + "</body>\n</html>\n",
        "text/html; charset=utf-8");
}

}  // namespace server
