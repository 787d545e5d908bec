import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.jar.JarEntry;
import java.util.jar.JarInputStream;
import java.util.jar.JarOutputStream;

/**
 * Writes copies of a jar that each lack one class or one member of a class, so that one lookup of
 * the library's start-up at a time finds nothing.
 *
 * <p>Arguments: the jar, then one {@code <variant>=<variant jar>} each, where the variant
 * {@code org/zelk/cl_mem} leaves the class out and {@code org/zelk/cl_mem#<init>} leaves out its
 * fields and methods of that name.
 */
public final class ClassPathVariants
{
    public static void main(String[] arguments) throws IOException
    {
        final Path jar = Paths.get(arguments[0]);
        for (int index = 1; index < arguments.length; ++index)
        {
            final String[] variantAndJar = arguments[index].split("=", 2);
            final String variant = variantAndJar[0];
            final int hash = variant.indexOf('#');
            final String className = hash < 0 ? variant : variant.substring(0, hash);
            final String member = hash < 0 ? null : variant.substring(hash + 1);
            writeVariant(jar, Paths.get(variantAndJar[1]), className + ".class", member);
        }
    }

    private static void writeVariant(Path jar, Path variant, String classEntry, String member) throws IOException
    {
        boolean found = false;
        try (JarInputStream in = new JarInputStream(Files.newInputStream(jar));
             JarOutputStream out = new JarOutputStream(Files.newOutputStream(variant)))
        {
            for (JarEntry entry = in.getNextJarEntry(); entry != null; entry = in.getNextJarEntry())
            {
                final boolean isTheClass = entry.getName().equals(classEntry);
                found |= isTheClass;
                if (isTheClass && member == null)
                {
                    continue;
                }
                final byte[] content = in.readAllBytes();
                out.putNextEntry(new JarEntry(entry.getName()));
                out.write(isTheClass ? withoutMember(content, member) : content);
                out.closeEntry();
            }
        }
        // A variant that lacks nothing would pass for a refusal that never happened.
        if (!found)
        {
            throw new IllegalArgumentException(classEntry + " is not in " + jar);
        }
    }

    /** The class file without its fields and methods named {@code member}. */
    private static byte[] withoutMember(byte[] classFile, String member) throws IOException
    {
        final DataInputStream in = new DataInputStream(new ByteArrayInputStream(classFile));
        final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        final DataOutputStream out = new DataOutputStream(bytes);
        copy(in, out, 8); // magic, minor and major version
        final String[] utf8 = copyConstantPool(in, out);
        copy(in, out, 6); // access flags, this class, super class
        final int interfaceCount = in.readUnsignedShort();
        out.writeShort(interfaceCount);
        copy(in, out, 2 * interfaceCount);
        final int fieldsRemoved = copyMembersBut(in, out, utf8, member);
        final int methodsRemoved = copyMembersBut(in, out, utf8, member);
        if (fieldsRemoved + methodsRemoved == 0)
        {
            throw new IllegalArgumentException("no member " + member);
        }
        copy(in, out, in.available()); // the class's attributes
        return bytes.toByteArray();
    }

    /** Copies the constant pool; gives its UTF-8 entries by index. */
    private static String[] copyConstantPool(DataInputStream in, DataOutputStream out) throws IOException
    {
        final int count = in.readUnsignedShort();
        out.writeShort(count);
        final String[] utf8 = new String[count];
        for (int index = 1; index < count; ++index)
        {
            final int tag = in.readUnsignedByte();
            out.writeByte(tag);
            switch (tag)
            {
            case 1:
                utf8[index] = in.readUTF();
                out.writeUTF(utf8[index]);
                break;
            case 5: // long and double take two slots
            case 6:
                copy(in, out, 8);
                ++index;
                break;
            case 3: case 4: case 9: case 10: case 11: case 12: case 17: case 18:
                copy(in, out, 4);
                break;
            case 15:
                copy(in, out, 3);
                break;
            case 7: case 8: case 16: case 19: case 20:
                copy(in, out, 2);
                break;
            default:
                throw new IOException("unknown constant pool tag " + tag);
            }
        }
        return utf8;
    }

    /** Copies a field or method table without the entries named {@code member}; gives how many it left out. */
    private static int copyMembersBut(DataInputStream in, DataOutputStream out, String[] utf8, String member)
        throws IOException
    {
        final int count = in.readUnsignedShort();
        final ByteArrayOutputStream kept = new ByteArrayOutputStream();
        int removed = 0;
        for (int index = 0; index < count; ++index)
        {
            final ByteArrayOutputStream entry = new ByteArrayOutputStream();
            final DataOutputStream entryOut = new DataOutputStream(entry);
            copy(in, entryOut, 2); // access flags
            final int nameIndex = in.readUnsignedShort();
            entryOut.writeShort(nameIndex);
            copy(in, entryOut, 2); // descriptor
            final int attributeCount = in.readUnsignedShort();
            entryOut.writeShort(attributeCount);
            for (int attribute = 0; attribute < attributeCount; ++attribute)
            {
                copy(in, entryOut, 2); // name
                final int length = in.readInt();
                entryOut.writeInt(length);
                copy(in, entryOut, length);
            }
            if (member.equals(utf8[nameIndex]))
            {
                ++removed;
            }
            else
            {
                entry.writeTo(kept);
            }
        }
        out.writeShort(count - removed);
        kept.writeTo(out);
        return removed;
    }

    private static void copy(DataInputStream in, DataOutputStream out, int length) throws IOException
    {
        out.write(in.readNBytes(length));
    }
}
