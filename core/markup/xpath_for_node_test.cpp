/*
 * Tests XPathForNode against an independent XPath engine and against fixed expectations. The first
 * test writes the sample to disk, asks xmllint to evaluate the path of every node, and compares
 * the answer with the node held in memory. The second pins down when a step carries a position.
 */
#include "markup/xpath_for_node.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test_support_commands.h"

#include "markup/nodus_elements.h"
#include "markup/nodus_reader.h"

namespace KestrinCore {
namespace {

// Holds the cases that affect positions: text split by an element, repeated elements and comments
// with others between them, and CDATA.
constexpr const char* kSample =
    "<html><head><title>T</title></head><body>"
    "<p>one</p><p>two<b>bold</b>tail</p><!--c1--><p>three</p><!--c2-->"
    "<table><tbody><tr><td>a</td><td><![CDATA[b<c]]></td></tr></tbody></table>"
    "<div><span>x</span>y<span>z</span></div></body></html>";

// Appends all descendants in document order, each node before its children; the start node itself
// is left out.
void Collect(const tinyxml2::XMLNode* node, std::vector<const tinyxml2::XMLNode*>& nodes) {
  for (const tinyxml2::XMLNode* child = node->FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    nodes.push_back(child);
    Collect(child, nodes);
  }
}

TEST(XPathForNodeTest, EveryNodeOfASampleIsFoundAgainByXmllint) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  ASSERT_EQ(ReadNodus(document, kSample), NodusReading::AsWritten);
  const std::filesystem::path file = std::filesystem::current_path() / "xpath-sample.xml";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // xmllint reads it.
  std::ofstream(file) << kSample;

  std::vector<const tinyxml2::XMLNode*> nodes;
  Collect(&document, nodes);
  // The sample has 29 nodes below the document; the bound keeps the loop from passing on a nearly
  // empty list.
  ASSERT_GT(nodes.size(), 25u);
  for (const tinyxml2::XMLNode* node : nodes) {
    const std::string path = XPathForNode(node);
    // How many nodes the path selects, and the first one's kind and text.
    const std::string query =
        "concat(count(" + path + "), '|', name(" + path + "), '|', string(" + path + "))";
    // The query stands in double quotes for the shell, so its own literals use single ones. Error
    // output is joined in, so a rejected path shows up in the failure message.
    const std::string answer =
        Testing::RunCommand("xmllint --xpath \"" + query + "\" '" + file.string() + "' 2>&1");
    // The leading 1 demands that the path selects exactly one node. The first "p" expects "1|p|"
    // and its text "1||one", as name() is empty for text and comments.
    std::string expected = "1|";
    if (node->ToElement() != nullptr) expected += node->Value();
    expected += "|";
    if (node->ToElement() == nullptr) expected += node->Value();
    // For an element, string() adds the text of all its descendants, so only the beginning is
    // compared.
    if (node->ToElement() != nullptr) {
      EXPECT_EQ(answer.rfind(expected, 0), 0u) << path << " gave " << answer;
    } else {
      EXPECT_EQ(answer, expected) << path;
    }
  }
}

TEST(XPathForNodeTest, StepsAndPositions) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  ASSERT_EQ(ReadNodus(document, kSample), NodusReading::AsWritten);
  const tinyxml2::XMLElement* body = document.RootElement()->FirstChildElement("body");
  const tinyxml2::XMLElement* second = body->FirstChildElement("p")->NextSiblingElement("p");
  const tinyxml2::XMLElement* third = second->NextSiblingElement("p");
  EXPECT_EQ(XPathForNode(&document), "/");
  EXPECT_EQ(XPathForNode(document.RootElement()), "/html");
  // "two" and "tail" are both text children of this paragraph, on either side of the "b", hence
  // the "[1]".
  EXPECT_EQ(XPathForNode(second->FirstChild()), "/html/body/p[2]/text()[1]");
  EXPECT_EQ(XPathForNode(third), "/html/body/p[3]");
  EXPECT_EQ(XPathForNode(third->FirstChild()), "/html/body/p[3]/text()");
  EXPECT_EQ(XPathForNode(third->NextSibling()), "/html/body/comment()[2]");
  EXPECT_EQ(XPathForNode(body->FirstChildElement("table")), "/html/body/table");

  tinyxml2::XMLDocument declared(kNodusProcessEntities, kNodusWhitespace);
  ASSERT_EQ(ReadNodus(declared, "<?xml version=\"1.0\"?><r><!--only--></r>"),
            NodusReading::AsWritten);
  // A declaration has no step of its own, so it gives the same path as the document.
  EXPECT_EQ(XPathForNode(declared.FirstChild()), "/");
  EXPECT_EQ(XPathForNode(declared.RootElement()->FirstChild()), "/r/comment()");
}

}  // namespace
}  // namespace KestrinCore
