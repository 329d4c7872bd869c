/*
 * Damages real device descriptions in repeatable ways and checks that the reader and each later
 * query end without a fault. Mutated parses a file, applies one to three random mutations to the
 * tree and writes it back as text. LoadAndExercise loads that text against the shared standard
 * definitions and puts the same questions to the document whether or not it loaded. Most answers
 * are ignored; what counts is that the calls return, that lists stay bounded and that encoders
 * stay within their buffers. Two smaller groups build their own XML for menus that multiply and
 * for sizes beyond 64 bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "DatatypeFixture.h"
#include "LinkedDocumentFixture.h"
#include "XmlFixture.h"
#include "iodd/IoddDocument.h"
#include "iodd/menus/IoddMenuTable.h"

// Damaged and hostile variants of the real IODD files, derived with a fixed seed: each must load
// or be refused, and every question a window asks afterwards must answer without a fault.
namespace {

// SplitMix64, so that the variants are the same with every standard library.
class FixedSeedRandom {
public:
    explicit FixedSeedRandom(uint64_t seed) : m_state(seed) {}
    // Adds a constant to the state and returns a mixed copy of it, so the sequence depends on the
    // seed alone. The arithmetic is unsigned and wraps, which is well defined.
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives a number from 0 to bound - 1, and 0 for a bound of 0, where the modulo would divide by
    // zero.
    size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(Next() % bound); }
    // Needs at least one item, since index 0 is read even from an empty list.
    template <typename T>
    T Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

private:
    uint64_t m_state;
};

std::string ReadWhole(const std::string& path) {
    // Binary mode keeps line ends as they are, so cut positions count the bytes of the file. A
    // file that cannot be opened gives an empty string, which the truncation test rejects.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Holds the limits of 8, 16 and 32 bits and the values next to them, a number too long for 64
// bits, and spellings that parsers treat differently, such as a blank before or after the digits.
// 4294967296 is 2^32, which becomes 0 when cut to 32 bits.
const std::vector<std::string> kHostileNumbers{
    "0",   "-1",  "-8",   "1",      "7",         "255",        "256",        "65535",
    "65536", "2147483647", "-2147483648", "4294967296", "99999999999999999999999", "abc",
    "",    "0x10", "1e3", " 8",     "8 ",        "+8",         "3.5",        "-0"};

const std::vector<std::string> kNumberAttributes{"bitLength", "fixedLength",  "count",   "bitOffset",
                                                 "subindex",  "index",        "fixedLengthRestriction",
                                                 "value",     "lowerValue",   "upperValue",
                                                 "defaultValue", "startBit"};

const std::vector<std::string> kIdAttributes{"id", "datatypeId", "menuId", "variableId", "textId"};

// Adds each element before its children, which gives document order, and passes over text and
// comments. The stored nodes are handles into the document, not copies, so changing one changes
// the document.
void AppendElements(const pugi::xml_node& node, std::vector<pugi::xml_node>& elements) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        elements.push_back(child);
        AppendElements(child, elements);
    }
}

// Every element, in document order.
std::vector<pugi::xml_node> Elements(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> elements;
    AppendElements(root, elements);
    return elements;
}

bool IsReference(const pugi::xml_node& node) {
    const std::string name = node.name();
    return name == "DatatypeRef" || name == "MenuRef" || name == "VariableRef" || name == "RecordItemRef" ||
           name == "StdVariableRef" || name == "StdRecordItemRef" || name == "ProcessDataRefRef";
}

// The order of the names decides when several are present: id comes last, so a reference that also
// has an id of its own yields its target attribute.
pugi::xml_attribute ReferenceTarget(const pugi::xml_node& node) {
    for (const char* name : {"datatypeId", "menuId", "variableId", "id"}) {
        if (pugi::xml_attribute attribute = node.attribute(name)) return attribute;
    }
    return {};
}

// The closest ancestor with an id: the datatype, menu or variable the reference sits in.
pugi::xml_node Owner(pugi::xml_node node) {
    // Starts at the parent so that an id on the reference itself does not make it its own owner.
    for (node = node.parent(); node; node = node.parent()) {
        if (node.attribute("id")) return node;
    }
    return {};
}

// Counts the steps up to the document node, so the root element has depth 1.
int Depth(pugi::xml_node node) {
    int depth = 0;
    for (; node.parent(); node = node.parent()) ++depth;
    return depth;
}

// Counts the levels of elements from this node down; an element without child elements has height
// 1.
int Height(const pugi::xml_node& node) {
    int height = 0;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) height = std::max(height, Height(child));
    }
    return height + 1;
}

// Gathers the numeric attributes of the whole file first, then overwrites four picks. The same
// attribute can be picked twice, so fewer than four may change.
void ReplaceNumber(pugi::xml_document& document, FixedSeedRandom& random) {
    std::vector<pugi::xml_attribute> candidates;
    for (const pugi::xml_node& element : Elements(document)) {
        for (const std::string& name : kNumberAttributes) {
            if (pugi::xml_attribute attribute = element.attribute(name.c_str())) candidates.push_back(attribute);
        }
    }
    if (candidates.empty()) return;
    // Several at once, so that a damaged record meets a damaged item.
    for (int i = 0; i < 4; ++i) random.Pick(candidates).set_value(random.Pick(kHostileNumbers).c_str());
}

void EmptyId(pugi::xml_document& document, FixedSeedRandom& random) {
    std::vector<pugi::xml_attribute> candidates;
    for (const pugi::xml_node& element : Elements(document)) {
        for (const std::string& name : kIdAttributes) {
            if (pugi::xml_attribute attribute = element.attribute(name.c_str())) candidates.push_back(attribute);
        }
    }
    // Only one id is emptied, so what referred to it now names something that no longer exists.
    if (!candidates.empty()) random.Pick(candidates).set_value("");
}

std::vector<pugi::xml_node> OwnedReferences(const pugi::xml_document& document) {
    std::vector<pugi::xml_node> references;
    for (const pugi::xml_node& element : Elements(document)) {
        // Keeps only references with both a target attribute and an owner, so the callers can read
        // and set these without checking again.
        if (IsReference(element) && ReferenceTarget(element) && Owner(element)) references.push_back(element);
    }
    return references;
}

// Every reference of one kind names the element it sits in.
void ReferToSelf(pugi::xml_document& document, FixedSeedRandom& random) {
    const std::vector<pugi::xml_node> references = OwnedReferences(document);
    if (references.empty()) return;
    // Picks a reference and takes its name, so a kind that is frequent in the file is chosen more
    // often.
    const std::string kind = random.Pick(references).name();
    for (const pugi::xml_node& reference : references) {
        if (kind == reference.name()) ReferenceTarget(reference).set_value(Owner(reference).attribute("id").value());
    }
}

// Two references in two owners name each other's owner.
void ReferInCycle(pugi::xml_document& document, FixedSeedRandom& random) {
    const std::vector<pugi::xml_node> references = OwnedReferences(document);
    // A cycle needs two references; with fewer the document stays as it is.
    if (references.size() < 2) return;
    const pugi::xml_node first = random.Pick(references);
    // A random pick may share the owner of the first, so it is repeated, but only as often as
    // there are references. If all picks share it, nothing changes.
    for (size_t tries = 0; tries < references.size(); ++tries) {
        const pugi::xml_node second = random.Pick(references);
        if (Owner(first) == Owner(second)) continue;
        // For a reference in menu A and one in menu B, the first then names B and the second A.
        // The id is copied before the first write so that the write cannot alter it.
        const std::string firstOwner = Owner(first).attribute("id").value();
        ReferenceTarget(first).set_value(Owner(second).attribute("id").value());
        ReferenceTarget(second).set_value(firstOwner.c_str());
        return;
    }
}

// A reference names any id of the file.
void Rewire(pugi::xml_document& document, FixedSeedRandom& random) {
    std::vector<pugi::xml_node> references;
    std::vector<std::string> ids;
    for (const pugi::xml_node& element : Elements(document)) {
        if (IsReference(element) && ReferenceTarget(element)) references.push_back(element);
        if (pugi::xml_attribute id = element.attribute("id")) ids.push_back(id.value());
    }
    if (references.empty() || ids.empty()) return;
    // The kind of element behind the id is not looked at, so a menu reference may end up naming a
    // datatype.
    for (int i = 0; i < 3; ++i) ReferenceTarget(random.Pick(references)).set_value(random.Pick(ids).c_str());
}

void LongText(pugi::xml_document& document, FixedSeedRandom& random) {
    const std::vector<pugi::xml_node> elements = Elements(document);
    const pugi::xml_node element = random.Pick(elements);
    // 70000 characters are more than a 16-bit length can count. Made of nines, the text is also a
    // number far beyond any integer type.
    const std::string text(70000, random.Below(2) == 0 ? '9' : 'W');
    std::vector<pugi::xml_attribute> attributes;
    for (pugi::xml_attribute attribute : element.attributes()) attributes.push_back(attribute);
    // Element text is replaced when there are no attributes, and otherwise in one case out of
    // four.
    if (attributes.empty() || random.Below(4) == 0) {
        element.text().set(text.c_str());
    } else {
        random.Pick(attributes).set_value(text.c_str());
    }
}

// A chain of elements of the picked element's own name and attributes, as deep as the reader
// still takes, with a copy of the element innermost.
void NestDeep(pugi::xml_document& document, FixedSeedRandom& random) {
    const std::vector<pugi::xml_node> elements = Elements(document);
    const pugi::xml_node element = random.Pick(elements);
    // The root is left alone, since a sibling beside it would give the document a second root.
    if (!element.parent() || element.parent() == document) return;
    // The room shrinks with the depth of the element and with the height of what it contains. Were
    // the limit 100, an element at depth 3 with height 2 would get 96 levels, so the last one lies
    // at depth 98 and leaves space for the level below it.
    const int room = CXMLRW::kMaxDepth - Depth(element) - Height(element) + 1;
    pugi::xml_node link = element.parent().insert_child_after(element.name(), element);
    for (int level = 1; level < room; ++level) {
        // Each link carries the attributes too, ids included, so the chain also repeats the same
        // id at many levels.
        for (pugi::xml_attribute attribute : element.attributes())
            link.append_attribute(attribute.name()).set_value(attribute.value());
        link = link.append_child(element.name());
    }
    link.parent().remove_child(link);
    link.parent().append_copy(element);
}

// The copy keeps its attributes, so an element with an id then appears twice under that id.
void Duplicate(pugi::xml_document& document, FixedSeedRandom& random) {
    const std::vector<pugi::xml_node> elements = Elements(document);
    const pugi::xml_node element = random.Pick(elements);
    if (element.parent() && element.parent() != document) element.parent().insert_copy_after(element, element);
}

// Takes the whole subtree out; references to ids inside it stay and then lead nowhere.
void Remove(pugi::xml_document& document, FixedSeedRandom& random) {
    const std::vector<pugi::xml_node> elements = Elements(document);
    const pugi::xml_node element = random.Pick(elements);
    if (element.parent() && element.parent() != document) element.parent().remove_child(element);
}

using Mutation = void (*)(pugi::xml_document&, FixedSeedRandom&);
// Each entry is equally likely, so ReplaceNumber, listed twice, is picked in two of ten cases.
const std::vector<Mutation> kMutations{ReplaceNumber, ReplaceNumber, EmptyId,  ReferToSelf, ReferInCycle,
                                       Rewire,        LongText,      NestDeep, Duplicate,   Remove};

std::string Mutated(const std::string& original, FixedSeedRandom& random) {
    pugi::xml_document document;
    // Text that does not parse is returned unchanged, as there is no tree to damage.
    if (!document.load_string(original.c_str())) return original;
    const size_t count = 1 + random.Below(3);
    // Later mutations work on the result of earlier ones, and the same kind may come up again.
    for (size_t i = 0; i < count; ++i) random.Pick(kMutations)(document, random);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
}

// Heap buffers of exactly their size, so that the address sanitizer sees any access beyond.
struct ExactBuffer {
    explicit ExactBuffer(size_t size, uint8_t fill)
        : bytes(std::make_unique<uint8_t[]>(size)), span(bytes.get(), size) {
        std::fill(span.begin(), span.end(), fill);
    }
    // Must stay declared before the span: members are initialised in this order, and the span
    // takes its pointer from here.
    std::unique_ptr<uint8_t[]> bytes;
    std::span<uint8_t> span;
};

// Walks the whole tree; the set drops repeated ids, so a duplicated element is exercised once.
void CollectIds(const XmlElement& element, const char* name, std::set<std::string>& ids) {
    if (element.name == name && element.HasAttribute("id")) ids.insert(element.GetAttribute("id").second);
    for (const XmlElement& child : element.children) CollectIds(child, name, ids);
}

// Puts each question about one variable, including for ids that do not exist. Results are mostly
// dropped, since a damaged file may rightly give any answer.
void ExerciseVariable(const IoddDocument& device, const std::string& id) {
    IsduItemInfo info;
    device.GetVariableSize(id, "", info);
    const DatatypeManager* datatype = nullptr;
    device.GetVariableDatatype(id, datatype);
    IoddTypeCode typeCode = IoddType::kUnknown;
    device.GetVariableTypeCode(id, typeCode);
    std::vector<std::string> subindexes;
    device.GetVariableSubindexList(id, subindexes);
    // A hostile element count must not turn into an endless list. The ASSERT leaves only this
    // function, and the caller goes on with the next id.
    ASSERT_LE(subindexes.size(), 70000u) << id;
    // Added after the size check, so that they do not count towards it. They cover an empty
    // subindex, values around the limit of one byte, and text that is no usable number.
    for (const char* extra : {"", "0", "1", "255", "256", "-1", "x", "99999999999999999999"}) subindexes.push_back(extra);

    // 255 is the most that the uint8_t byte count can express; the two-byte buffer is too short
    // for many types.
    const ExactBuffer full(255, 0xA5);
    const ExactBuffer shortBuffer(2, 0x5A);
    for (const std::string& subindex : subindexes) {
        device.GetVariableSize(id, subindex, info);
        std::string text;
        device.GetVariableAccessRights(id, subindex, text);
        device.GetVariableItemName(id, subindex, text);
        int32_t inputKind = 0;
        SingleValueMap values;
        device.GetVariableSingleValues(id, subindex, inputKind, values);
        for (const ExactBuffer* source : {&full, &shortBuffer}) {
            const auto byteCount = static_cast<uint8_t>(source->span.size());
            std::string plain;
            device.DecodeVariableToPlainText(id, subindex, source->bytes.get(), byteCount, plain);
            bool isTextId = false;
            std::string shown;
            device.DecodeVariableToText(id, subindex, source->bytes.get(), byteCount, shown, isTextId);
            // Encodes the value just decoded, a plain zero and 300 digits, which is longer than
            // either target. With two sources and two target sizes this makes twelve encodings for
            // each subindex.
            for (const std::string& valueText : {plain, std::string("0"), std::string(300, '7')}) {
                for (const size_t size : {size_t{232}, size_t{3}}) {
                    // A new target for each attempt, so that nothing written by an earlier one
                    // remains.
                    ExactBuffer target(size, 0xEE);
                    uint8_t written = 0;
                    if (device.EncodeVariableValue(id, subindex, valueText, target.span, written)) {
                        EXPECT_LE(written, size) << id << "/" << subindex;
                    }
                }
            }
        }
    }
}

void ExerciseProcessData(const IoddDocument& device) {
    std::map<std::string, const IoddCondition*> table;
    device.GetProcessDataTable(table);
    const ExactBuffer image(32, 0xC3);
    const ExactBuffer shortImage(1, 0x3C);
    for (const auto& [id, condition] : table) {
        std::string variableId;
        // The table may hold a null condition, so it is tested before use.
        if (condition != nullptr) condition->GetVariableId(variableId);
        for (const bool input : {true, false}) {
            std::string text;
            device.GetProcessDataName(id, input, text);
            std::vector<std::string> subindexes;
            device.GetProcessDataSubindexList(id, input, subindexes);
            ASSERT_LE(subindexes.size(), 70000u) << id;
            // Adds an empty subindex and one that may not exist to those the device names itself.
            subindexes.push_back("");
            subindexes.push_back("999");
            // Each query runs on the full image and on a single byte, which is less than many
            // declared items need.
            for (const ExactBuffer* source : {&image, &shortImage}) {
                const auto byteCount = static_cast<uint8_t>(source->span.size());
                std::vector<DatatypeValueRow> rows;
                device.DecodeProcessData(id, input, source->bytes.get(), byteCount, rows);
                for (const std::string& subindex : subindexes) {
                    device.GetProcessDataItemName(id, subindex, input, text);
                    std::string gradient, offset, unitCode, displayFormat;
                    device.GetProcessDataRefInfo(id, subindex, input, gradient, offset, unitCode, displayFormat);
                    device.GetProcessDataItemText(id, subindex, input, source->bytes.get(), byteCount, text);
                }
            }
        }
    }
}

void ExerciseMenus(const IoddDocument& device) {
    std::set<std::string> menuIds;
    CollectIds(device.GetRoot(), "Menu", menuIds);
    // Role menus may name ids for which the file has no menu, so these are added to the ones found
    // in the tree.
    for (const RoleMenuEntry& role : device.GetRoleMenus(IoddDocument::kRoleMenuSetKey)) menuIds.insert(role.menuId);
    for (const std::string& menuId : menuIds) {
        for (const MenuVariableEntry& row : device.GetMenuEntries(menuId)) {
            std::string rights;
            device.GetVariableAccessRights(row.id, row.subindex, rights);
            device.GetText(row.buttonTextId);
            std::string variableId;
            // Matches is asked only when there is a condition and it gives its variable id, so it
            // is always asked about its own variable.
            if (row.condition != nullptr && row.condition->GetVariableId(variableId)) {
                row.condition->Matches(variableId, "1");
            }
        }
    }
}

void ExerciseIdentity(IoddDocument& device) {
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    device.ReadDeviceIds(vendorId, deviceId);
    IoddInfoItem item;
    for (const char* key : IoddDocument::kIdentificationKeys) {
        // The text is looked up only for keys the document has an item for.
        if (device.GetInfoItem(key, item)) device.GetText(item.value.text);
    }
    std::set<std::string> productIds;
    CollectIds(device.GetRoot(), "DeviceVariant", productIds);
    device.GetVendorLogoPath();
    for (const std::string& productId : {std::string(), std::string("x")}) {
        device.GetDeviceSymbolPath(productId);
        device.GetConnectionSymbolPath(productId);
        device.GetConnections(productId);
    }
}

class HostileIoddFileTest : public ::testing::Test {
protected:
    // Loading the standard definitions once per suite saves reading them for each variant; the
    // tests only read them.
    static void SetUpTestSuite() {
        for (const char* version : {"1.1", "1.0.1"}) {
            auto standard = std::make_unique<IoddDocument>();
            ASSERT_TRUE(standard->Load(OwnStandard(version))) << version;
            s_standards[version] = std::move(standard);
        }
    }
    // Frees the documents when the suite ends instead of at the exit of the process.
    static void TearDownTestSuite() { s_standards.clear(); }

    // True when the variant loaded; either way every question is asked.
    static bool LoadAndExercise(const std::string& content, const std::string& version) {
        // at() throws for a version that was not loaded; VersionOf returns only the two loaded in
        // SetUpTestSuite.
        const IoddDocument& standard = *s_standards.at(version);
        const VariableCollection* variables = nullptr;
        const DatatypeMap* datatypes = nullptr;
        standard.GetVariableCollections(variables, datatypes);
        XmlFixtureFile file(content);
        IoddDocument device;
        // Linked before Load, so the definitions are there while the file is read. The pointers
        // lead into s_standards, which outlives this device.
        device.LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
        const bool loaded = device.Load(file.Path());

        // The empty id and one that is missing are asked in addition to those found below.
        std::set<std::string> variableIds{"", "V_Missing"};
        const VariableCollection* own = nullptr;
        device.GetVariableCollections(own, datatypes);
        // Runs after a refused load as well, so GetVariableCollections has to set a collection
        // even then.
        for (const auto& [id, variable] : own->GetVariables()) variableIds.insert(id);
        std::vector<std::string> standardIds;
        device.GetStandardVariableIds(standardIds);
        variableIds.insert(standardIds.begin(), standardIds.end());
        for (const std::string& id : variableIds) ExerciseVariable(device, id);
        ExerciseProcessData(device);
        ExerciseMenus(device);
        ExerciseIdentity(device);
        return loaded;
    }

    static std::string VersionOf(const std::string& content) {
        // Looks for the start of the revision text, so 1.0 and 1.0.1 both select the older
        // definitions and anything else, including a missing tag, selects 1.1. The tests pass the
        // undamaged text, because damage could remove the tag.
        return content.find("<ProfileRevision>1.0") != std::string::npos ? "1.0.1" : "1.1";
    }

    static inline std::map<std::string, std::unique_ptr<IoddDocument>> s_standards;
};

TEST_F(HostileIoddFileTest, TruncatedFilesAreRefusedOrAnswerWithoutFault) {
    SKIP_WITHOUT_SHARED_IODD();
    FixedSeedRandom random(0x10DD0001);
    for (const std::string& path : DeviceFiles()) {
        SCOPED_TRACE(path);
        const std::string original = ReadWhole(path);
        // Finds the last end tag, which belongs to the root when nothing but white space follows
        // the root element.
        ASSERT_FALSE(original.empty());
        // Every cut lies before the root's end tag, so that none leaves a whole document.
        const size_t rootEnd = original.rfind("</");
        // The cuts run from an empty file and a single byte to a file that lacks just its last end
        // tag.
        std::vector<size_t> cuts{0, 1, rootEnd / 3, rootEnd / 2, rootEnd};
        for (int i = 0; i < 3; ++i) cuts.push_back(random.Below(rootEnd));
        for (const size_t cut : cuts) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            EXPECT_FALSE(LoadAndExercise(original.substr(0, cut), VersionOf(original)));
        }
    }
}

TEST_F(HostileIoddFileTest, DamagedFilesLoadOrAreRefusedAndAnswerWithoutFault) {
    SKIP_WITHOUT_SHARED_IODD();
    FixedSeedRandom random(0x10DD0002);
    size_t loaded = 0;
    size_t variants = 0;
    for (const std::string& path : DeviceFiles()) {
        const std::string original = ReadWhole(path);
        // The undamaged file must load first; otherwise a refused variant would say nothing about
        // the damage.
        ASSERT_TRUE(LoadAndExercise(original, VersionOf(original))) << path;
        for (int variant = 0; variant < 10; ++variant) {
            // Each variant has its own seed, shown in the trace, so a failing one can be rebuilt
            // from the file and that number without running those before it.
            const uint64_t state = random.Next();
            SCOPED_TRACE(path + " variant seed " + std::to_string(state));
            FixedSeedRandom variantRandom(state);
            std::string damaged = Mutated(original, variantRandom);
            // About one variant in six is also cut at a random length, which can be 0.
            if (variantRandom.Below(6) == 0) damaged.resize(variantRandom.Below(damaged.size()));
            loaded += LoadAndExercise(damaged, VersionOf(original)) ? 1 : 0;
            ++variants;
        }
    }
    // Most damage is of a kind a loader takes; a harness that refused everything would test nothing.
    EXPECT_GT(loaded, variants / 2);
}

// Each menu names the next one twice: no menu refers back to itself, yet following every
// reference would give 2^40 rows.
TEST(HostileMenuTest, MenusThatDoubleAtEveryLevelFlattenIntoBoundedRows) {
    std::string xml = "<MenuCollection>";
    // M0 to M39 each name the next menu twice and M40 holds the variable. A menu n levels above
    // M40 therefore stands for 2^n rows: M37 gives 2^3 = 8, which is checked at the end.
    constexpr int kLevels = 40;
    for (int level = 0; level < kLevels; ++level) {
        const std::string next = std::string("M").append(std::to_string(level + 1));
        xml += "<Menu id=\"M" + std::to_string(level) + "\"><MenuRef menuId=\"" + next + "\"/><MenuRef menuId=\"" +
               next + "\"/></Menu>";
    }
    xml += "<Menu id=\"M" + std::to_string(kLevels) + "\"><VariableRef variableId=\"V1\"/></Menu></MenuCollection>";
    IoddMenuTable menus;
    ASSERT_TRUE(menus.ReadFromXml(ParseXml(xml)));
    const std::vector<MenuVariableEntry> rows = menus.GetEntries("M0");
    EXPECT_FALSE(rows.empty());
    // The table must stop adding rows at its limit instead of expanding all of M0 first.
    EXPECT_LE(rows.size(), IoddMenuTable::kMaxMenuRows);
    // The rows that are kept must be real variable rows, not references that were left unexpanded.
    for (const MenuVariableEntry& row : rows) EXPECT_EQ(row.id, "V1");
    // A menu of the same file that stays within the bound is whole.
    EXPECT_EQ(menus.GetEntries(std::string("M").append(std::to_string(kLevels - 3))).size(), 8u);
}

struct SizeCase {
    const char* type;
    std::string attributes;
    std::string children;
};

// Size numbers far outside what a size can hold give some size, never an overflowing
// computation (the undefined-behaviour sanitizer stops the test at one).
TEST(HostileSizeTest, HugeAndNegativeDeclaredSizesAndSubindexesGiveDefinedSizes) {
    // The first and third are the limits of a signed 64-bit integer, where adding or multiplying
    // would overflow; the others do not fit into 64 bits at all.
    const std::string bigNumbers[] = {"9223372036854775807", "99999999999999999999", "-9223372036854775808",
                                      "-99999999999999999999"};
    const std::string item = "<RecordItem subindex=\"1\" bitOffset=\"0\">" + SimpleElement("BooleanT") + "</RecordItem>";
    for (const std::string& big : bigNumbers) {
        // The last case is an ordinary array, so there the huge number comes in only as a
        // subindex.
        const SizeCase cases[] = {
            {"RecordT", "bitLength=\"" + big + "\"", item},
            {"StringT", "fixedLength=\"" + big + "\"", ""},
            {"OctetStringT", "fixedLength=\"" + big + "\"", ""},
            {"ArrayT", "count=\"" + big + "\"", SimpleElement("UIntegerT", "bitLength=\"16\"")},
            {"ArrayT", "count=\"4\"", SimpleElement("UIntegerT", "bitLength=\"16\"")},
        };
        for (const SizeCase& c : cases) {
            SCOPED_TRACE(std::string(c.type) + " " + c.attributes);
            auto datatype = MakeDatatype(c.type, c.attributes, c.children);
            ASSERT_TRUE(datatype->HasDatatype());
            IsduItemInfo info;
            std::string ref;
            bool isRef = false;
            // The return value and the size are not checked, because any defined result will do
            // here.
            datatype->GetSize(info, ref, isRef);
            for (const std::string& subindex : {std::string("1"), std::string("3"), big}) {
                datatype->GetSubindexSize(subindex, info, ref, isRef);
            }
        }
    }
}

TEST(HostileSizeTest, AnArraySubindexBeyondItsElementsHasNoSize) {
    auto array = MakeDatatype("ArrayT", "count=\"4\"", SimpleElement("UIntegerT", "bitLength=\"16\""));
    IsduItemInfo info;
    std::string ref;
    bool isRef = false;
    ASSERT_TRUE(array->GetSubindexSize("4", info, ref, isRef));
    // Four elements of 16 bits each give the 64 expected for the last subindex.
    EXPECT_EQ(info.bitOffset, 64);
    // 5 is the first subindex past the count of 4; the others are negative and too large for 64
    // bits.
    for (const char* subindex : {"5", "-1", "99999999999999999999"}) {
        EXPECT_FALSE(array->GetSubindexSize(subindex, info, ref, isRef)) << subindex;
    }
}

}  // namespace
