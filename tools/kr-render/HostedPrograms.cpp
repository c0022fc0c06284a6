/*
 * Finds a plug-in's program files on disk and loads one through the plug-in's state.
 * programsFolder gives the folder that listPrograms and findProgram search, and the file found
 * goes to loadProgramFile. That wraps the single program in a small bank document and passes it on
 * as host state.
 */
#include "HostedPrograms.h"

#include "RenderRequestChecks.h"

#include <core/state/ProgramLibrary.h>

namespace kr::render
{
// A bundle "Foo.vst3" gives "Foo_programs" in the maker folder. An empty File means that either
// part is unknown.
juce::File HostedPrograms::programsFolder (juce::AudioPluginInstance& plugin)
{
    // The plug-in names its files after its binary, which carries the bundle's name.
    const juce::File bundle (plugin.getPluginDescription().fileOrIdentifier);
    const auto maker = getMakerFolder();
    if (maker == juce::File() || bundle.getFileNameWithoutExtension().isEmpty())
        return {};
    return maker.getChildFile (bundle.getFileNameWithoutExtension() + "_programs");
}

juce::StringArray HostedPrograms::listPrograms (const juce::File& folder)
{
    juce::StringArray factory, others;

    // Two lists, sorted apart, keep the factory programs in front whatever the other libraries are
    // called. Natural order puts "Bass 2" before "Bass 10".
    for (const auto& program : ProgramLibrary (folder).listPrograms())
        (program.library == "Factory" ? factory : others).add (program.getPath());

    factory.sortNatural();
    others.sortNatural();
    factory.addArray (others);
    return factory;
}

// Tries a direct .xml path first, then the exact name in the folder, then the listed names without
// regard to case. Backslashes count as slashes, so "Factory\Bass\Sub" finds Factory/Bass/Sub.xml.
juce::File HostedPrograms::findProgram (const juce::File& folder, const juce::String& name)
{
    const auto asPath = juce::File::getCurrentWorkingDirectory().getChildFile (name);
    if (name.endsWithIgnoreCase (".xml") && asPath.existsAsFile())
        return asPath;

    if (folder == juce::File())
        return {};
    const auto wanted = name.trim().replaceCharacter ('\\', '/').trimCharactersAtEnd ("/");
    const auto file = folder.getChildFile (wanted + ".xml");
    // getChildFile resolves ".." and absolute paths, so this keeps a name from reaching files
    // outside the folder.
    if (file.existsAsFile() && file.isAChildOf (folder))
        return file;

    // Names are matched ignoring case, as on the file systems most users have.
    const ProgramLibrary library (folder);
    for (const auto& program : library.listPrograms())
        if (program.getPath().equalsIgnoreCase (wanted))
            return library.getProgramFile (program);
    return {};
}

bool HostedPrograms::loadProgramFile (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& errorMessage)
{
    auto document = juce::parseXML (file);
    const auto* program = document != nullptr ? document->getChildByName ("Program") : nullptr;
    if (document == nullptr || ! document->hasTagName ("kvx") || program == nullptr)
    {
        errorMessage = file.getFullPathName() + " is not a program file";
        return false;
    }

    // The program goes into the plug-in's current program slot of a bank
    // document that holds only it; the other programs stay as they are.
    const int current = juce::jmax (0, plugin.getCurrentProgram());
    juce::XmlElement bank ("AllData");
    bank.setAttribute ("manufacturerCode", document->getStringAttribute ("manufacturerCode"));
    bank.setAttribute ("pluginCode", document->getStringAttribute ("pluginCode"));
    bank.setAttribute ("currentProgram", current);
    auto* copy = new juce::XmlElement (*program);
    // The tag's number has to agree with currentProgram: for slot 3 the element is "Program3".
    // addChildElement then takes ownership of the copy.
    copy->setTagName ("Program" + juce::String (current));
    bank.addChildElement (copy);

    juce::MemoryBlock componentState;
    juce::AudioProcessor::copyXmlToBinary (bank, componentState);
    const auto state = RenderRequestChecks::hostStateHolding (componentState);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
    return true;
}
} // namespace kr::render
