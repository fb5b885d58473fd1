/*
 * Reads nginx configuration text far enough to find each top-level server block with its root and
 * its first http and https ports, and writes the block for a new site. CTokenReader cuts the text
 * into words and the delimiters ';', '{' and '}'. ReadServerBlocks gathers words until a delimiter
 * and hands them to CServerCollector, whose frame stack tracks the open blocks. Each server's
 * directives accumulate in a ServerState, which FinishServer turns into an NginxServerBlock once
 * the whole text has been read. MakeServerBlock and IsPendingSite share kPendingMarker.
 */
#include "components/vhiiscontrol/NginxConfig.h"

#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/TextTools.h"

namespace
{
// Holds a reference to the text, which must outlive the reader. The position only moves forward.
class CTokenReader
{
public:
    explicit CTokenReader(const std::string& text) : m_text(text) {}

    // One word (delimiter 0) or one of ';', '{', '}' (word empty); false at the end.
    bool NextToken(std::string& word, char& delimiter)
    {
        // A '#' starts a comment only where a token would start, because ReadPlain keeps it inside
        // a word, so "a#b" is one word.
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
        // A quoted word may hold blanks and delimiters, and its quotes are dropped. "" gives an
        // empty word with delimiter 0.
        if (c == '"' || c == '\'')
            ReadQuoted(word);
        else
            ReadPlain(word);
        return true;
    }

private:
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
            // A backslash takes the next character literally, so "a\"b" reads as a"b. A backslash
            // as the last character is kept.
            if (m_text[m_position] == '\\' && m_position + 1 < m_text.size())
                ++m_position;
            word += m_text[m_position++];
        }
        // Steps over the closing quote. An unterminated quote runs to the end, and the position
        // lands past the text, which the bound checks treat as the end.
        ++m_position;
    }

    void ReadPlain(std::string& word)
    {
        while (m_position < m_text.size())
        {
            const char c = m_text[m_position];
            // A delimiter ends a word without being consumed, so "80;" yields "80" and then ';'.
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
    // A colon counts as the port separator only after the last ']'. "[::]:80" takes "80", while
    // "[::1]" keeps its colons inside the brackets and goes on to the whole-text parse.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket))
        return ParsePortText(address.substr(colon + 1));
    const long port = ParsePortText(address);
    // A negative result from ParsePortText, as for an address alone, gives nginx's default 80.
    return port >= 0 ? port : 80;
}

// What one server block says, collected while its directives go by.
struct ServerState
{
    NginxServerBlock block;
    // One entry per listen directive, in order. The flag is whether "ssl" appears among the
    // directive's parameters.
    std::vector<std::pair<long, bool>> listens; // port, ssl
    // Set by "ssl on", which makes every listen of the block count as https in FinishServer.
    bool sslEverywhere = false;
    // The root of a "location /" block directly inside the server, used only when the server has
    // no root of its own.
    std::string locationRoot;
};

// One open block: what it is, and the server it belongs to, if any.
struct Frame
{
    bool isServer = false;
    bool isRootLocation = false;
    bool inServer = false; // a server block or a block inside one
    // An index into the collector's servers, meaningful only for server and root-location frames.
    size_t server = 0;
};

bool HasWord(const std::vector<std::string>& words, const char* word)
{
    // Starts at 1 so that the directive name itself is never matched.
    for (size_t i = 1; i < words.size(); ++i)
        if (words[i] == word)
            return true;
    return false;
}

void ApplyServerDirective(const std::vector<std::string>& words, ServerState& server)
{
    const std::string& name = words[0];
    // Parameters after the first are ignored, and a later root replaces an earlier one.
    if (name == "ssl" && words.size() > 1 && words[1] == "on")
        server.sslEverywhere = true;
    else if (name == "root" && words.size() > 1)
        server.block.root = words[1];
    else if (name == "listen" && words.size() > 1)
    {
        const long port = ListenPort(words[1]);
        // UNIX socket listens, which ListenPort returns as -1, are left out.
        if (port >= 0)
            server.listens.emplace_back(port, HasWord(words, "ssl"));
    }
}

NginxServerBlock FinishServer(ServerState& server)
{
    NginxServerBlock& block = server.block;
    for (const auto& [port, ssl] : server.listens)
    {
        // The first listen of each kind wins: "listen 80; listen 8080; listen 443 ssl;" gives
        // httpPort 80 and httpsPort 443.
        long& slot = (server.sslEverywhere || ssl) ? block.httpsPort : block.httpPort;
        if (slot == 0)
            slot = port;
    }
    // A server without listen directives gets httpPort 80, even with "ssl on".
    if (server.listens.empty())
        block.httpPort = 80; // nginx's own default
    if (block.root.empty())
        block.root = server.locationRoot;
    return block;
}

// Reads the blocks with a stack of its own, so that any nesting depth is only memory.
class CServerCollector
{
public:
    void OpenBlock(const std::vector<std::string>& words)
    {
        Frame frame;
        // True only when a server block is the innermost open block, so only a "location /"
        // directly inside a server counts as its root location.
        const bool inServer = !m_frames.empty() && m_frames.back().isServer;
        // A server block nested anywhere inside another server is not collected as a server of its
        // own.
        if (!words.empty() && words[0] == "server" && !InsideServer())
        {
            frame.isServer = true;
            frame.server = m_servers.size();
            m_servers.emplace_back();
        }
        else if (inServer && words.size() == 2 && words[0] == "location" && words[1] == "/")
        {
            frame.isRootLocation = true;
            frame.server = m_frames.back().server;
        }
        // Nested blocks inherit inServer from their parent, which is what lets the check above
        // recognise nested server blocks.
        frame.inServer = frame.isServer || InsideServer();
        m_frames.push_back(frame);
    }

    // False for a brace that closes nothing.
    bool CloseBlock()
    {
        if (m_frames.empty())
            return false;
        // Popping a frame leaves its server entry in m_servers for Finish.
        m_frames.pop_back();
        return true;
    }

    bool IsBalanced() const { return m_frames.empty(); }

    void Directive(const std::vector<std::string>& words)
    {
        // Directives outside every block are ignored, as are those of blocks other than a server
        // or its root location.
        if (m_frames.empty())
            return;
        const Frame& frame = m_frames.back();
        if (frame.isServer)
            ApplyServerDirective(words, m_servers[frame.server]);
        else if (frame.isRootLocation && words[0] == "root" && words.size() > 1)
            m_servers[frame.server].locationRoot = words[1];
    }

    std::vector<NginxServerBlock> Finish()
    {
        std::vector<NginxServerBlock> blocks;
        for (ServerState& server : m_servers)
            blocks.push_back(FinishServer(server));
        return blocks;
    }

private:
    bool InsideServer() const { return !m_frames.empty() && m_frames.back().inServer; }

    std::vector<Frame> m_frames;
    std::vector<ServerState> m_servers;
};

std::string Quote(const std::string& path)
{
    return "\"" + path + "\"";
}
} // namespace

bool ReadServerBlocks(const std::string& text, std::vector<NginxServerBlock>& blocks)
{
    CTokenReader reader(text);
    CServerCollector collector;
    std::vector<std::string> words;
    std::string word;
    char delimiter = 0;
    // Words accumulate until a delimiter. A '{' makes them the header of the new block, a '}' that
    // closes nothing stops the read, and a ';' hands them to Directive.
    while (reader.NextToken(word, delimiter))
    {
        if (delimiter == 0)
            words.push_back(word);
        else if (delimiter == '{')
            collector.OpenBlock(words);
        else if (delimiter == '}' && !collector.CloseBlock())
            return false;
        else if (!words.empty())
            collector.Directive(words);
        if (delimiter != 0)
            words.clear();
    }
    // The blocks are filled even when the braces do not balance. The return value tells the caller
    // whether to use them.
    blocks = collector.Finish();
    // An unclosed '{' at the end of the text is caught here, a surplus '}' inside the loop.
    return collector.IsBalanced();
}

bool IsSafeConfigPath(const std::string& path)
{
    // Relative paths and the empty path are refused outright.
    if (path.empty() || path[0] != '/')
        return false;
    // Checked byte by byte, so bytes of 0x80 and above, as in UTF-8 names, pass.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '$' || c == ';' ||
            c == '{' || c == '}')
            return false;
    return true;
}

std::string MakeServerBlock(const NginxNewSite& site, bool pending)
{
    std::string text = "# Written by VhIisControl.exe\n";
    // The marker follows the first line, so it has a newline before and after it, as IsPendingSite
    // requires.
    if (pending)
        text += std::string(kPendingMarker) + "\n";
    text += "server {\n";
    // One listen per address. For example, addresses {"", "::"} with port 8080 and https give
    // "listen 8080 ssl;" and "listen [::]:8080 ssl;".
    for (const std::string& address : site.addresses)
        text +=
            "    listen " + MakeListenText(address, site.port) + (site.https ? " ssl" : "") + ";\n";
    if (site.https)
    {
        text += "    ssl_certificate " + Quote(site.certificate) + ";\n";
        text += "    ssl_certificate_key " + Quote(site.certificateKey) + ";\n";
    }
    // Paths are put in quotes without escaping, which is why they must have passed
    // IsSafeConfigPath.
    text += "    root " + Quote(site.root) + ";\n";
    text += "    index index.html index.htm;\n";
    // Links below the data folder are served only when they and their target have one owner:
    // a folder swapped for a link to the rest of the machine is never published.
    text += "    disable_symlinks if_not_owner " + Quote("from=" + site.symlinkCheckFrom) + ";\n";
    text += "}\n";
    return text;
}

bool IsPendingSite(const std::string& text)
{
    // The marker must stand as a whole line after a newline, as MakeServerBlock writes it, so a
    // mention inside another line does not count.
    return text.find(std::string("\n") + kPendingMarker + "\n") != std::string::npos;
}
