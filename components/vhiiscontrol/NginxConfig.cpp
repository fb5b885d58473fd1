#include "components/vhiiscontrol/NginxConfig.h"

#include "components/vhiiscontrol/TextTools.h"

namespace
{
struct Directive
{
    std::vector<std::string> words;
    std::vector<Directive> children;
    bool isBlock = false;
};

class CTokenReader
{
public:
    explicit CTokenReader(const std::string& text) : m_text(text) {}

    // Reads the directives up to the closing brace of the current block or the end of the text.
    std::vector<Directive> ReadBlock()
    {
        std::vector<Directive> directives;
        Directive current;
        std::string word;
        char delimiter = 0;
        while (NextToken(word, delimiter))
        {
            if (delimiter == 0)
            {
                current.words.push_back(word);
                continue;
            }
            if (delimiter == '}')
                return directives;
            if (delimiter == '{')
            {
                current.isBlock = true;
                current.children = ReadBlock();
            }
            if (!current.words.empty())
                directives.push_back(current);
            current = Directive();
        }
        return directives;
    }

private:
    // One word (delimiter 0) or one of ';', '{', '}' (word empty); false at the end.
    bool NextToken(std::string& word, char& delimiter)
    {
        SkipBlanksAndComments();
        word.clear();
        delimiter = 0;
        if (m_position >= m_text.size())
            return false;
        const char c = m_text[m_position];
        if (c == ';' || c == '{' || c == '}')
        {
            delimiter = c;
            ++m_position;
            return true;
        }
        if (c == '"' || c == '\'')
            ReadQuoted(word);
        else
            ReadPlain(word);
        return true;
    }

    void SkipBlanksAndComments()
    {
        while (m_position < m_text.size())
        {
            const char c = m_text[m_position];
            if (c == '#')
            {
                while (m_position < m_text.size() && m_text[m_position] != '\n')
                    ++m_position;
            }
            else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++m_position;
            else
                return;
        }
    }

    void ReadQuoted(std::string& word)
    {
        const char quote = m_text[m_position++];
        while (m_position < m_text.size() && m_text[m_position] != quote)
        {
            if (m_text[m_position] == '\\' && m_position + 1 < m_text.size())
                ++m_position;
            word += m_text[m_position++];
        }
        ++m_position;
    }

    void ReadPlain(std::string& word)
    {
        while (m_position < m_text.size())
        {
            const char c = m_text[m_position];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == '{' || c == '}')
                return;
            word += c;
            ++m_position;
        }
    }

    const std::string& m_text;
    size_t m_position = 0;
};

// The port of a listen address: "80", "1.2.3.4:80", "[::]:80", "*:80"; 80 for an address
// alone; -1 for a UNIX socket.
long ListenPort(const std::string& address)
{
    if (address.rfind("unix:", 0) == 0)
        return -1;
    const size_t bracket = address.rfind(']');
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket))
        return ParsePortText(address.substr(colon + 1));
    const long port = ParsePortText(address);
    return port >= 0 ? port : 80;
}

bool HasWord(const Directive& directive, const char* word)
{
    for (size_t i = 1; i < directive.words.size(); ++i)
        if (directive.words[i] == word)
            return true;
    return false;
}

NginxServerBlock ReadServer(const Directive& server)
{
    NginxServerBlock block;
    bool sslEverywhere = false;
    bool anyListen = false;
    std::string locationRoot;
    for (const Directive& d : server.children)
    {
        const std::string& name = d.words[0];
        if (name == "ssl" && d.words.size() > 1 && d.words[1] == "on")
            sslEverywhere = true;
        else if (name == "root" && d.words.size() > 1 && !d.isBlock)
            block.root = d.words[1];
        else if (name == "location" && d.isBlock && d.words.size() == 2 && d.words[1] == "/")
            for (const Directive& inner : d.children)
                if (inner.words[0] == "root" && inner.words.size() > 1)
                    locationRoot = inner.words[1];
    }
    for (const Directive& d : server.children)
    {
        if (d.words[0] != "listen" || d.words.size() < 2)
            continue;
        const long port = ListenPort(d.words[1]);
        if (port < 0)
            continue;
        anyListen = true;
        long& slot = (sslEverywhere || HasWord(d, "ssl")) ? block.httpsPort : block.httpPort;
        if (slot == 0)
            slot = port;
    }
    if (!anyListen)
        block.httpPort = 80; // nginx's own default
    if (block.root.empty())
        block.root = locationRoot;
    return block;
}

void CollectServers(const std::vector<Directive>& directives, std::vector<NginxServerBlock>& blocks)
{
    for (const Directive& d : directives)
    {
        if (!d.isBlock)
            continue;
        if (d.words[0] == "server")
            blocks.push_back(ReadServer(d));
        else
            CollectServers(d.children, blocks);
    }
}

std::string Quote(const std::string& path)
{
    return "\"" + path + "\"";
}
} // namespace

std::vector<NginxServerBlock> ReadServerBlocks(const std::string& text)
{
    CTokenReader reader(text);
    std::vector<NginxServerBlock> blocks;
    CollectServers(reader.ReadBlock(), blocks);
    return blocks;
}

bool IsSafeConfigPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '$' || c == ';' ||
            c == '{' || c == '}')
            return false;
    return true;
}

std::string MakeServerBlock(const NginxNewSite& site)
{
    std::string text = "# Written by VhIisControl.exe\nserver {\n";
    text += "    listen " + site.listen + (site.https ? " ssl" : "") + ";\n";
    if (site.https)
    {
        text += "    ssl_certificate " + Quote(site.certificate) + ";\n";
        text += "    ssl_certificate_key " + Quote(site.certificateKey) + ";\n";
    }
    text += "    root " + Quote(site.root) + ";\n";
    text += "    index index.html index.htm;\n";
    text += "}\n";
    return text;
}
