// Build-time tool: packs a list of files into one C++ source, so the factory presets compile as a
// single translation unit instead of one per file.
//
//   ResourcePacker <namespace> <list file> <output header> <output source>
//
// The list file names one input per line, in resource order. The header declares what a
// framework binary-data header declares: one pointer and size per resource, the name list, the
// original file names and the lookups by name. The source holds every text, each followed by one
// zero byte, back to back in one array, and points each resource into it.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct Resource
    {
        std::string name;           ///< identifier made from the file name
        std::string fileName;       ///< the file's own name, without its folder
        std::string bytes;          ///< the file's exact contents
        std::size_t offset = 0;     ///< position of the text in the packed array
        std::uint32_t hash = 0;     ///< of name, as the lookup computes it
    };

    bool isAsciiLetterOrDigit (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }

    /** Blanks and dots become "_", anything else that is not a letter, digit or "_" is dropped,
        and a leading digit gets "_" in front: "2-Step Bass.tvlpreset" gives "_2Step_Bass_tvlpreset". */
    std::string identifierFor (const std::string& fileName)
    {
        std::string name;

        for (char c : fileName)
        {
            if (c == ' ' || c == '.')
                name += '_';
            else if (c == '_' || isAsciiLetterOrDigit (c))
                name += c;
        }

        if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
            name.insert (name.begin(), '_');

        return name;
    }

    /** The name, or the name with the first free suffix from 2 on when an earlier file took it. */
    std::string uniqueName (const std::string& name, std::set<std::string>& taken)
    {
        auto unique = name;

        for (int suffix = 2; taken.count (unique) != 0; ++suffix)
            unique = name + std::to_string (suffix);

        taken.insert (unique);
        return unique;
    }

    /** 31 * h + byte over the name, each byte taken as signed on every platform. */
    std::uint32_t hashOf (const std::string& name)
    {
        std::uint32_t hash = 0;

        for (char c : name)
            hash = 31u * hash + (std::uint32_t) (std::int32_t) (signed char) c;

        return hash;
    }

    std::string fileNameOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    bool readResources (const std::string& listPath, std::vector<Resource>& resources)
    {
        std::ifstream list (listPath);

        if (! list)
        {
            std::cerr << "cannot open the list " << listPath << '\n';
            return false;
        }

        std::set<std::string> taken;
        std::map<std::uint32_t, std::string> hashes;
        std::size_t offset = 0;

        for (std::string path; std::getline (list, path);)
        {
            if (path.empty())
                continue;

            std::ifstream file (path, std::ios::binary);
            std::ostringstream bytes;

            if (! (file && bytes << file.rdbuf()))
            {
                std::cerr << "cannot read " << path << '\n';
                return false;
            }

            Resource resource;
            resource.fileName = fileNameOf (path);
            resource.name = uniqueName (identifierFor (resource.fileName), taken);
            resource.bytes = bytes.str();
            resource.offset = offset;
            resource.hash = hashOf (resource.name);

            // The lookup selects by hash alone, so two names must never share one.
            if (const auto [known, inserted] = hashes.emplace (resource.hash, resource.name); ! inserted)
            {
                std::cerr << resource.name << " and " << known->second << " share a hash\n";
                return false;
            }

            offset += resource.bytes.size() + 1;
            resources.push_back (std::move (resource));
        }

        return true;
    }

    /** One byte as string-literal text: octal escapes are always three digits, so a digit that
        follows is never taken into them. */
    void writeEscaped (std::ostream& out, unsigned char c)
    {
        if (c == '\n')
            out << "\\n";
        else if (c == '"' || c == '\\')
            out << '\\' << (char) c;
        else if (c >= 0x20 && c < 0x7f)
            out << (char) c;
        else
            out << '\\' << (char) ('0' + (c >> 6)) << (char) ('0' + ((c >> 3) & 7)) << (char) ('0' + (c & 7));
    }

    /** The text and its terminating zero as literals, one per line of the text. */
    void writeText (std::ostream& out, const std::string& bytes)
    {
        out << '"';

        for (unsigned char c : bytes)
        {
            writeEscaped (out, c);

            if (c == '\n')
                out << "\"\n\"";
        }

        out << "\\000\"\n";
    }

    void writeQuoted (std::ostream& out, const std::string& bytes)
    {
        out << '"';

        for (unsigned char c : bytes)
            writeEscaped (out, c);

        out << '"';
    }

    void writeHeader (std::ostream& out, const std::string& space, const std::vector<Resource>& resources)
    {
        out << "// Generated at build time by the resource packer; do not edit.\n\n"
               "#pragma once\n\n"
               "namespace " << space << "\n{\n";

        for (const auto& r : resources)
            out << "    extern const char*   " << r.name << ";\n"
                << "    const int            " << r.name << "Size = " << r.bytes.size() << ";\n\n";

        out << "    /** Number of entries of namedResourceList and originalFilenames. */\n"
               "    const int namedResourceListSize = " << resources.size() << ";\n\n"
               "    /** The resource names, in list order. */\n"
               "    extern const char* namedResourceList[];\n\n"
               "    /** Each resource's original file name, in list order. */\n"
               "    extern const char* originalFilenames[];\n\n"
               "    /** A resource's text (zero-terminated) with its byte count, selected by the name's hash\n"
               "        alone; nullptr and 0 for a null, empty or unknown name. */\n"
               "    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);\n\n"
               "    /** A resource's original file name, or nullptr for an unknown name. */\n"
               "    const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);\n"
               "}\n";
    }

    void writeSource (std::ostream& out, const std::string& space, const std::string& headerName,
                      const std::vector<Resource>& resources)
    {
        out << "// Generated at build time by the resource packer; do not edit.\n\n"
               "#include \"" << headerName << "\"\n\n"
               "#include <cstring>\n\n"
               "namespace " << space << "\n{\n"
               "namespace\n{\n"
               "const char packed[] =\n";

        for (const auto& r : resources)
            writeText (out, r.bytes);

        out << ";\n}\n\n";

        for (const auto& r : resources)
            out << "const char* " << r.name << " = packed + " << r.offset << ";\n";

        out << "\nconst char* namedResourceList[] =\n{\n";

        for (const auto& r : resources)
        {
            out << "    ";
            writeQuoted (out, r.name);
            out << ",\n";
        }

        out << "};\n\nconst char* originalFilenames[] =\n{\n";

        for (const auto& r : resources)
        {
            out << "    ";
            writeQuoted (out, r.fileName);
            out << ",\n";
        }

        out << "};\n\n"
               "const char* getNamedResource (const char* resourceNameUTF8, int& numBytes)\n"
               "{\n"
               "    numBytes = 0;\n\n"
               "    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)\n"
               "        return nullptr;\n\n"
               "    unsigned int hash = 0;\n\n"
               "    for (auto* c = resourceNameUTF8; *c != 0; ++c)\n"
               "        hash = 31u * hash + (unsigned int) (int) (signed char) *c;\n\n"
               "    switch (hash)\n"
               "    {\n";

        for (const auto& r : resources)
            out << "        case 0x" << std::hex << r.hash << std::dec << "u: numBytes = " << r.bytes.size()
                << "; return " << r.name << ";\n";

        out << "        default: return nullptr;\n"
               "    }\n"
               "}\n\n"
               "const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)\n"
               "{\n"
               "    for (int i = 0; i < namedResourceListSize; ++i)\n"
               "        if (resourceNameUTF8 != nullptr && std::strcmp (namedResourceList[i], resourceNameUTF8) == 0)\n"
               "            return originalFilenames[i];\n\n"
               "    return nullptr;\n"
               "}\n"
               "}\n";
    }
}

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: ResourcePacker <namespace> <list file> <output header> <output source>\n";
        return 2;
    }

    const std::string space = argv[1], headerPath = argv[3], sourcePath = argv[4];
    std::vector<Resource> resources;

    if (! readResources (argv[2], resources))
        return 1;

    std::ofstream header (headerPath, std::ios::binary), source (sourcePath, std::ios::binary);
    writeHeader (header, space, resources);
    writeSource (source, space, fileNameOf (headerPath), resources);

    if (! header.flush() || ! source.flush())
    {
        std::cerr << "cannot write " << headerPath << " or " << sourcePath << '\n';
        return 1;
    }

    return 0;
}
