/*
 * Checks the payment signature in two stages: the text to be signed, which is the values in key
 * order joined by "|" with the key at the end, and the HMAC over that text with the same key.
 * Testing the text on its own shows whether a wrong digest comes from the joining or from the
 * hashing. The HMAC function is checked separately against a published vector.
 */
#include <gtest/gtest.h>

#include "DeploymentSettings.h"
#include "backend/PaymentSignature.h"
#include "engine/Log.h"
#include "services/Hmac.h"

namespace {

using Parameters = Json;

// The two fixed payment digests below belong to this key, so building with a different deployment
// key makes those tests fail.
const std::string kDevelopmentKey = deployment::kAppKey;

// A deposit order of 100 as the shop makes it, entries in the order they are added.
Parameters OrderOf100() {
    Parameters p = Parameters::object();
    // The order id goes in before the amount, yet the signed text starts with the amount. That
    // only works if the entries are sorted by key.
    p["merchant_order_id"] = "202612250044281231234";
    p["amount"] = "100";
    p["commodity_name"] = "Game Test";
    p["commodity_desc"] = "Game Test";
    p["merchant_user_id"] = "888";
    p["merchant_username"] = "888";
    p["merchant_user_email"] = "player@example.com";
    p["merchant_user_addr"] = "888";
    p["merchant_user_phone"] = "123456789";
    p["pay_code"] = "WALLET";
    return p;
}

}  // namespace

TEST(Hmac, MatchesTheRfc4231TestVector) {
    EXPECT_EQ(HmacSha256UpperHex("Jefe", "what do ya want for nothing?"),
              "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
}

// The expected digests were computed outside the project with `openssl dgst -sha256 -hmac`.
TEST(PaymentSignature, AnOrderOf100SignsTheTenValuesInKeyOrderThenTheKey) {
    const Parameters order = OrderOf100();
    EXPECT_EQ(*PaymentSignature::SignedText(order, kDevelopmentKey),
              "100|Game Test|Game Test|202612250044281231234|888|player@example.com|888|"
              "123456789|888|WALLET|" +
                  kDevelopmentKey);
    EXPECT_EQ(*PaymentSignature::GenerateSignature(order, kDevelopmentKey),
              "9115B3EE11C972FA3D2499A8CB15B7AB00224DAB167F68F28578F439A0C7C3A0");
}

TEST(PaymentSignature, AStatusQuerySignsTheOrderIdAndTheKey) {
    // With a single entry the text is just the id, one separator and the key.
    const Parameters query = {{"oid", "gw-order-42"}};
    EXPECT_EQ(*PaymentSignature::SignedText(query, kDevelopmentKey),
              "gw-order-42|" + kDevelopmentKey);
    EXPECT_EQ(*PaymentSignature::GenerateSignature(query, kDevelopmentKey),
              "24B3DA47805248D5A852EC48ADFC68226AD780B2C75FA27CA10A8B13BF97A6E2");
}

TEST(PaymentSignature, EmptyValuesAreLeftOutAndUnderscoreSortsBeforeLetters) {
    Parameters p = Parameters::object();
    // In ASCII "_" is 0x5F and "b" is 0x62, so "a_b" comes before "ab" although it is added later.
    // The number 7 is joined as plain text.
    p["ab"] = "second";
    p["a_b"] = "first";
    p["empty"] = "";
    p["count"] = 7;
    EXPECT_EQ(*PaymentSignature::SignedText(p, "K"), "first|second|7|K");
    EXPECT_EQ(*PaymentSignature::SignedText(Parameters::object(), "K"), "|K");
}

TEST(PaymentSignature, AnAbsentValueIsRefusedWithALogLine) {
    engine::LogCapture log;
    // A null value is not skipped: it would leave the signed text without a field, so the whole
    // signature is refused and the log names the key.
    Parameters p = {{"amount", "100"}, {"oid", nullptr}};
    EXPECT_FALSE(PaymentSignature::GenerateSignature(p, "K").has_value());
    EXPECT_TRUE(log.Contains("\"oid\" has no value"));
    // Parameters that are not an object have no keys to sort by and are refused too.
    EXPECT_FALSE(PaymentSignature::GenerateSignature(Parameters::array(), "K").has_value());
}
