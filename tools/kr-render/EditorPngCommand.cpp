#include "EditorPngCommand.h"

#include "EditorCapture.h"
#include "HostedPlugin.h"

#include <iostream>

namespace kr::render
{
const char* editorPngUsage()
{
    return "  --editor-png FILE.png  open the editor as a host does and save its screen image\n"
           "                         (needs an X display: xvfb-run -a kr-render ...)\n"
           "  --editor-scale S       the editor's scale factor for --editor-png (1)\n";
}

int runEditorPngCommand (const juce::StringArray& args)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::File pluginFile, pngFile;
    float scale = 1.0f;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--editor-png" || arg == "--editor-scale")
        {
            if (i + 1 >= args.size())
            {
                std::cerr << "kr-render: " << arg << " needs a value\n";
                return 1;
            }
            const auto value = args[++i];
            if (arg == "--editor-png")
                pngFile = cwd.getChildFile (value);
            else if (! value.containsOnly ("0123456789.") || ! (value.getFloatValue() >= 0.5f && value.getFloatValue() <= 4.0f))
            {
                std::cerr << "kr-render: --editor-scale takes a number from 0.5 to 4\n";
                return 1;
            }
            else
                scale = value.getFloatValue();
        }
        else if (i == 0)
            pluginFile = cwd.getChildFile (arg);
        else
        {
            std::cerr << "kr-render: " << arg << " cannot be combined with --editor-png\n";
            return 1;
        }
    }

    if (pluginFile == juce::File() || pngFile == juce::File())
    {
        std::cerr << "kr-render: usage: kr-render PLUGIN.vst3 --editor-png FILE.png [--editor-scale S]\n";
        return 1;
    }
    if (! EditorCapture::displayAvailable())
    {
        std::cerr << "kr-render: no X display to open the editor on; run it as xvfb-run -a kr-render ...\n";
        return 2;
    }

    juce::String error;
    auto plugin = HostedPlugin::loadVst3 (pluginFile, 48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::cerr << "kr-render: " << error << "\n";
        return 2;
    }
    std::cout << "plug-in: " << plugin->getName() << "\n";

    const auto result = EditorCapture::capture (*plugin, scale);
    if (! result.ok)
    {
        std::cerr << "kr-render: " << result.error << "\n";
        return 2;
    }
    if (! EditorCapture::writePng (result.image, pngFile, error))
    {
        std::cerr << "kr-render: " << error << "\n";
        return 2;
    }

    std::cout << "editor: " << result.image.getWidth() << " x " << result.image.getHeight() << " px at scale " << scale << "\n"
              << "opened in: " << juce::String (result.openMilliseconds, 1) << " ms\n"
              << "wrote: " << pngFile.getFullPathName() << "\n";
    return 0;
}
} // namespace kr::render
