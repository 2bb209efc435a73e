/*
 * Builds an XML document as text in one string stream. The constructor writes the declaration and
 * opens the root; Open and Close push and pop element names on a stack whose depth sets the
 * two-space indent; Value writes a whole element and its escaped text on one line. Calls must keep
 * Open and Close paired, since Close reads the name from the top of the stack. Finish closes
 * whatever is still open and returns the text.
 */
#pragma once
// A tiny indenting XML writer: enough for the generated data files, which hold
// only elements and text.

#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

class XmlOut {
public:
    explicit XmlOut(const std::string& root) {
        m_out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        Open(root);
    }

    void Open(const std::string& name) {
        Indent();
        m_out << '<' << name << ">\n";
        m_open.push_back(name);
    }

    void Close() {
        const std::string name = m_open.back();
        m_open.pop_back();
        Indent();
        m_out << "</" << name << ">\n";
    }

    // Any type with an operator<< works: Value("Cost", 250) inside the root writes "
    // <Cost>250</Cost>".
    template <typename T>
    void Value(const std::string& name, const T& value) {
        std::ostringstream text;
        text << value;
        Indent();
        m_out << '<' << name << '>' << Escape(text.str()) << "</" << name << ">\n";
    }

    void Comment(const std::string& text) {
        Indent();
        m_out << "<!-- " << text << " -->\n";
    }

    // Closes every open element and returns the document.
    std::string Finish() {
        while (!m_open.empty()) Close();
        return m_out.str();
    }

    // Only &, < and > are replaced; quotation marks pass through, since this writer emits no
    // attributes.
    static std::string Escape(const std::string& text) {
        std::string out;
        for (char c : text) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
            }
        }
        return out;
    }

private:
    void Indent() { m_out << std::string(m_open.size() * 2, ' '); }

    std::ostringstream m_out;
    std::vector<std::string> m_open;
};

} // namespace contentgen
