// The XML scanner against expat: the same events for well-formed documents, whatever the
// pieces they come in, and the same refusals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

#include "data/xml_scanner.h"
#include "data/xml_stream.h"

namespace velkora {
namespace {

// The events as one text: (name attr=value ...) for elements, [text] for runs of characters.
class Recorder : public XmlHandler {
  public:
    std::string log;
    void startElement(std::string_view name, XmlAttributes attributes) override {
        closeText();
        log += '(';
        log += name;
        for (const XmlAttribute& a : attributes) {
            log += ' ';
            log += a.name;
            log += '=';
            log += a.value;
        }
        log += ')';
    }
    void endElement(std::string_view name) override {
        closeText();
        log += "(/";
        log += name;
        log += ')';
    }
    void characters(std::string_view text) override {
        if (!inText_) log += "[";
        inText_ = true;
        log += text;
    }

  private:
    void closeText() {
        if (inText_) log += "]";
        inText_ = false;
    }
    bool inText_ = false;
};

// The log of the document fed in pieces of the given size, or "refused: " and the message.
std::string parse(const std::string& document, XmlStream::Engine engine, std::size_t piece) {
    Recorder recorder;
    try {
        XmlStream stream(recorder, engine);
        for (std::size_t at = 0; at < document.size(); at += piece)
            stream.feed(std::string_view(document).substr(at, piece));
        stream.finish();
    } catch (const std::runtime_error& e) {
        return std::string("refused: ") + e.what();
    }
    return recorder.log;
}

struct Document {
    const char* name;
    std::string text;
};

void PrintTo(const Document& d, std::ostream* out) { *out << d.name; }

class XmlDocument : public ::testing::TestWithParam<Document> {};

TEST_P(XmlDocument, ReadsAsExpatReadsIt) {
    const std::string& text = GetParam().text;
    const std::string expected = parse(text, XmlStream::Engine::Expat, text.size() + 1);
    for (std::size_t piece = 1; piece <= text.size() + 1; ++piece) {
        const std::string got = parse(text, XmlStream::Engine::Automatic, piece);
        if (expected.starts_with("refused")) {
            ASSERT_TRUE(got.starts_with("refused")) << "pieces of " << piece << ": " << got;
            if (expected.find("document type") != std::string::npos) {
                ASSERT_NE(got.find("document type"), std::string::npos) << got;
            }
        } else {
            ASSERT_EQ(got, expected) << "pieces of " << piece;
        }
    }
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

INSTANTIATE_TEST_SUITE_P(
    WellFormed, XmlDocument,
    ::testing::Values(
        Document{"Cells", kDecl + "<sheetData><row r=\"1\"><c r=\"A1\" s=\"2\" t=\"s\"><v>0</v>"
                                  "</c><c r='B1'><v>1.5</v></c></row></sheetData>"},
        Document{"Prefixes",
                 "<x:worksheet xmlns:x=\"urn:x\"><x:c x:r=\"A1\" t=\"n\"><x:v>3</x:v>"
                 "</x:c></x:worksheet>"},
        Document{"AttributesAnyOrderAndQuotes",
                 "<c t='inlineStr' s = \"1\"\tr\n=\r\n'C3'><is><t>x</t></is></c>"},
        Document{"References",
                 "<t a=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#x10348;\">&lt;a&gt; &amp; &quot;"
                 "&apos; &#1046;&#x416;&#x1F600; &#9;&#13;&#10;</t>"},
        Document{"NormalisedBlanks", "<t a=\"1\t2\n3\r\n4\r5&#9;6\">a\r\nb\rc\n\rd</t>"},
        Document{"Cdata", "<t>a<![CDATA[<b>&amp;]]]]>\r\n<![CDATA[]]>z</t>"},
        Document{"CommentsAndInstructions",
                 "<!-- before --><?pi data?><r><!-- in -->a<?pi?>b</r><!-- after -->\n<?end?>"},
        Document{"Utf8",
                 "\xEF\xBB\xBF<r \xD0\xB0=\"\xD0\xB1\"><\xD1\x82>\xD0\x9A\xD0\xB8\xD1\x80"
                 "\xE2\x82\xAC\xF0\x9F\x98\x80</\xD1\x82></r>"},
        Document{"EmptyElements", "<r><a/><b x=\"1\"/><c></c></r>"},
        Document{"Brackets", "<r>a]b]]c]></r>"},
        Document{"Latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, XmlDocument,
    ::testing::Values(
        Document{"Doctype", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>"},
        Document{"DoctypeAlone", "<!DOCTYPE r><r/>"}, Document{"UndefinedEntity", "<r>&e;</r>"},
        Document{"MismatchedTag", "<r><c></r></c>"}, Document{"Unclosed", "<r><c>"},
        Document{"Empty", ""}, Document{"TextOutside", "<r/>x"}, Document{"TwoRoots", "<r/><r/>"},
        Document{"LessThanInValue", "<r a=\"<\"/>"}, Document{"UnquotedValue", "<r a=1/>"},
        Document{"DuplicateAttribute", "<r a=\"1\" a=\"2\"/>"},
        Document{"NoBlankBetweenAttributes", "<r a=\"1\"b=\"2\"/>"},
        Document{"BadReference", "<r>&#0;&#xD800;</r>"}, Document{"LooseAmpersand", "<r>a & b</r>"},
        Document{"ControlCharacter", "<r>\x01</r>"}, Document{"BadUtf8", "<r>\xC0\xAF</r>"},
        Document{"Surrogate", "<r>\xED\xA0\x80</r>"}, Document{"CdataEnd", "<r>a]]>b</r>"},
        Document{"LateDeclaration", "<r/><?xml version=\"1.0\"?>"},
        Document{"DoubleHyphenInComment", "<r><!-- a -- b --></r>"},
        Document{"CdataOutside", "<![CDATA[x]]><r/>"}, Document{"CutInTag", "<r><c r=\"A1\""}));

// Documents far larger than the table above can afford to cut at every size, fed in the pieces
// a workbook's parts come in.
struct LargeDocument {
    const char* name;
    std::string text;
    std::string refusal;        // a part of the message; empty when the document is read
    bool expatStreams = false;  // expat reads the construct as it comes, so need not bound it
};

void PrintTo(const LargeDocument& d, std::ostream* out) { *out << d.name; }

class LargeXmlDocument
    : public ::testing::TestWithParam<std::tuple<LargeDocument, XmlStream::Engine>> {};

TEST_P(LargeXmlDocument, IsReadOrRefusedByBothEngines) {
    const auto& [document, engine] = GetParam();
    const std::string got = parse(document.text, engine, 1 << 16);
    if (document.refusal.empty() || (document.expatStreams && engine == XmlStream::Engine::Expat)) {
        EXPECT_EQ(got, parse(document.text, XmlStream::Engine::Expat, document.text.size()));
        EXPECT_FALSE(got.starts_with("refused")) << got.substr(0, 200);
    } else {
        EXPECT_TRUE(got.starts_with("refused")) << got.substr(0, 200);
        EXPECT_NE(got.find(document.refusal), std::string::npos) << got.substr(0, 200);
    }
}

std::string manyAttributes(int count, const std::string& last) {
    std::string tag = "<r";
    for (int i = 0; i < count; ++i)
        tag += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    return tag + last + "/>";
}

const std::string kBeyondConstruct(XmlScanner::kMaxConstructBytes + 1, 'x');

INSTANTIATE_TEST_SUITE_P(
    Bounds, LargeXmlDocument,
    ::testing::Combine(
        ::testing::Values(LargeDocument{"ManyAttributes", manyAttributes(100'000, ""), ""},
                          LargeDocument{"ManyAttributesOneRepeated",
                                        manyAttributes(100'000, " a99998='x'"),
                                        "duplicate attribute"},
                          LargeDocument{"LongText", "<r>" + kBeyondConstruct + "</r>", ""},
                          LargeDocument{"LongAttribute", "<r a='" + kBeyondConstruct + "'/>",
                                        "longer than 4 MiB"},
                          LargeDocument{"LongComment", "<r><!--" + kBeyondConstruct + "--></r>",
                                        "longer than 4 MiB"},
                          LargeDocument{"LongCdata", "<r><![CDATA[" + kBeyondConstruct + "]]></r>",
                                        "longer than 4 MiB", true},
                          LargeDocument{"LongInstruction", "<r><?pi " + kBeyondConstruct + "?></r>",
                                        "longer than 4 MiB"}),
        ::testing::Values(XmlStream::Engine::Automatic, XmlStream::Engine::Expat)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == XmlStream::Engine::Expat ? "Expat" : "Scanner");
    });

}  // namespace
}  // namespace velkora
