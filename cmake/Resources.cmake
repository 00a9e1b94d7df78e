# Embedded images and fonts, compiled into the library as JUCE binary data.
