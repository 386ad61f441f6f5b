// XmlDocument: namespaces and attributes in the order made, prefixes
// resolved, escaping, one element per line with CR LF, names refused; and
// the written text read back by local name and namespace.
#include "platform/base/exception.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_reader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace platform::xml {
namespace {

constexpr std::array<XmlNamespace, 3> kNamespaces{{
    {"", "urn:default"},
    {"a", "urn:a"},
    {"n1", "urn:root"},
}};

TEST(XmlDocumentTest, WritesDeclarationsAttributesAndOneElementPerLine) {
    XmlDocument doc("n1:Top", kNamespaces);
    doc.Root().SetAttribute("a:loc", "x y");
    XmlElement detail = doc.Root().AddChild("Detail");
    detail.SetAttribute("recordType", "String");
    detail.SetAttribute("lineNum", "0");
    detail.AddTextChild("a:City", "A & B <C> \"q\"");
    detail.AddTextChild("Empty", "");
    EXPECT_EQ(doc.Root().Name(), "n1:Top");
    EXPECT_EQ(detail.Name(), "Detail");
    EXPECT_EQ(doc.Text(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<n1:Top xmlns=\"urn:default\" xmlns:a=\"urn:a\" xmlns:n1=\"urn:root\" a:loc=\"x y\">\r\n"
              "  <Detail recordType=\"String\" lineNum=\"0\">\r\n"
              "    <a:City>A &amp; B &lt;C&gt; \"q\"</a:City>\r\n"
              "    <Empty></Empty>\r\n"
              "  </Detail>\r\n"
              "</n1:Top>\r\n");
}

// A document larger than the library's output buffer comes to the sink in
// several pieces that join into Text(), every line ended by CR LF (also a
// line end that falls between two pieces); what the sink raises stops the
// writing and passes on.
TEST(XmlDocumentTest, WriteHandsOnTheTextInPiecesAndPassesOnTheSinksFailure) {
    XmlDocument doc("n1:Top", kNamespaces);
    for (int i = 0; i < 2000; ++i) doc.Root().AddChild("Detail").AddTextChild("a:City", "CITY " + std::to_string(i));
    std::vector<std::string> pieces;
    doc.Write([&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    ASSERT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    const std::string text = doc.Text();
    EXPECT_EQ(joined, text);
    EXPECT_TRUE(text.ends_with("</n1:Top>\r\n"));
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ++lines;
        ASSERT_EQ(text[at - 1], '\r') << "at " << at;
    }
    EXPECT_EQ(lines, 2u + 2000u * 3u + 1u);
    EXPECT_EQ(doc.Lines().size(), lines);

    int calls = 0;
    EXPECT_THROW(doc.Write([&calls](std::string_view) {
        ++calls;
        throw Exception("the disk is full");
    }),
                 Exception);
    EXPECT_EQ(calls, 1);
}

TEST(XmlDocumentTest, RefusesBadNamesAndUndeclaredPrefixes) {
    XmlDocument doc("Top", {});
    EXPECT_THROW(doc.Root().AddChild("zz:City"), Exception);
    EXPECT_THROW(doc.Root().AddChild("1abc"), Exception);
    EXPECT_THROW(doc.Root().AddChild(""), Exception);
    EXPECT_THROW(doc.Root().SetAttribute("a b", "x"), Exception);
    EXPECT_THROW(XmlDocument("n1:Top", {}), Exception);
}

TEST(XmlDocumentTest, TextReadsBackByLocalNameAndNamespace) {
    XmlDocument doc("n1:Top", kNamespaces);
    XmlElement detail = doc.Root().AddChild("Detail");
    detail.AddTextChild("a:City", "S\xC3\xA3o Paulo & <co>");
    detail.AddTextChild("Name", "first");
    detail.AddTextChild("Name", "second");
    const XmlReadElement root = ReadXml(doc.Text());
    EXPECT_EQ(root.LocalName, "Top");
    EXPECT_EQ(root.NamespaceUri, "urn:root");
    const XmlReadElement* read = root.Find("Detail", "urn:default");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Find("City", "urn:default"), nullptr);
    ASSERT_NE(read->Find("City", "urn:a"), nullptr);
    EXPECT_EQ(read->Find("City", "urn:a")->Text, "S\xC3\xA3o Paulo & <co>");
    const auto names = read->FindAll("Name", "urn:default");
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[1]->Text, "second");
    EXPECT_NE(root.Find("City", "urn:a", true), nullptr);
}

} // namespace
} // namespace platform::xml
